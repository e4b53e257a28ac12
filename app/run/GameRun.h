#pragma once

#include <string>
#include <variant>

#include "app/run/RunOptions.h"

namespace app {

// Runs the game headless: the data directory's preference store, simulated clocks from the UTC start,
// the seeded random source and an offline device (nothing leaves the machine). Boots the boot scene,
// runs frames of 1/fps simulated seconds until the time is up or the game asks to quit, delivers the quit
// callbacks and reads what the game ended with. The process state is reset afterwards, so a second run
// in the same process starts from the saved data alone. An error text when the run could not start.
std::variant<RunSummary, std::string> RunGame(const RunOptions& options);

// The lines `tondera run` prints for a summary, each ending in a newline.
std::string SummaryText(const RunSummary& summary, double wallSeconds);

}  // namespace app
