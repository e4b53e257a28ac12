#pragma once

#include <optional>
#include <string>

namespace app {

// What the game has saved, as one JSON document with every object's keys sorted, so that two runs that
// saved the same things give the same bytes:
//     "jobStates"    the saved job records (farms, pens, ...): every entry whose text is a JSON object that
//                    carries its own key as its "Id"
//     "playerData"   the player-data export, the synced statistics as the backend receives them (empty
//                    when asked for none: before the game started there are no statistics)
//     "preferences"  every entry of the preference store, by key; non-finite floats as "NaN", "Infinity"
//                    or "-Infinity"
// The device's id, wherever it stands in a text, is written as "(device id)".
// Read from the live process state: the run takes it after the game's quit callbacks, before the reset.
// A run that reported to a backend adds "reportedPlayerData": the export its last session report was
// made from, which the server's copy equals once that report is applied (what the game writes after it,
// on pause and quit, reaches the server with the next session's first report).
std::string StateDocumentText(bool withPlayerData, const std::optional<std::string>& reportedPlayerData);

}  // namespace app
