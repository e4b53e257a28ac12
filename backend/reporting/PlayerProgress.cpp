/*
 * Times a step with a stopwatch that runs from construction, apart from pauses, and adds the time
 * to stepDuration when the step is finalized.
 */
#include "backend/reporting/PlayerProgress.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace ZantraGM {

PlayerProgress::PlayerProgress(std::string name, float duration)
    : stepName(std::move(name)), _duration(duration) {
    _stopwatch.Start();
}

// The status follows the name directly: "intro" with status 2 gives "intro2".
std::string PlayerProgress::Key() const {
    return stepName + std::to_string(status);
}

void PlayerProgress::Pause() {
    _stopwatch.Stop();
}

void PlayerProgress::Resume() {
    _stopwatch.Start();
}

void PlayerProgress::SaveDuration() {
    _stopwatch.Stop();
    // Summed in 64 bits so that the clamp sees the full total before it is narrowed.
    const std::int64_t sum = std::int64_t{stepDuration} +
                             Stopwatch::RoundedSeconds(_stopwatch.ElapsedSeconds()) +
                             Stopwatch::RoundedSeconds(_duration);
    stepDuration = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    _stopwatch.Reset();
}

void PlayerProgress::Finalize(int targetStatus) {
    status = targetStatus;
    stepCount = 1;
    SaveDuration();
}

}  // namespace ZantraGM
