#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/DateTime.h"

namespace ZantraGM {

// The date texts of the backend client's preference entries: the British long date, day, English month
// name and four-digit year ("05 March 2024"), with no time of day.
struct ZanGmDateText {
    // The date part of the instant, as it stands (callers convert to UTC first where they mean UTC).
    static std::string Format(const engine::DateTime& dateTime);
    // Midnight of the written date. Also reads a one-digit day and three-letter month names, any letter
    // case, with blanks around; none for any other text or a date that does not exist.
    static std::optional<engine::DateTime> Parse(std::string_view text);
};

}  // namespace ZantraGM
