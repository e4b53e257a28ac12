#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/run/TouchEvent.h"

namespace app {

// The text form of a recorded or hand-written session, one event a line:
//
//     # comments run from '#' to the end of the line; blank lines are skipped
//     0.5  press   540 960
//     0.55 move    540 1060
//     3    release
//     4.25 tap     540 300
//
// The time is in simulated seconds from the start of the run, never earlier than the line before; press,
// move and tap take a screen point, release may. Written times and points read back to the same values.
class TouchScript {
  public:
    // The events, or an error text naming the line ("line 3: ...").
    static std::variant<std::vector<TouchEvent>, std::string> Parse(std::string_view text);
    static std::variant<std::vector<TouchEvent>, std::string> ReadFile(const std::string& path);

    static std::string Write(const std::vector<TouchEvent>& events);
    // An error text when the file could not be written.
    static std::optional<std::string> WriteFile(const std::string& path,
                                                const std::vector<TouchEvent>& events);
};

}  // namespace app
