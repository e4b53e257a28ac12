/*
 * Stores the frame rate and vertical sync count the game asked for in one shared record. The two
 * setters treat bad input differently: a frame rate of 0 or below turns into the default, while a
 * count out of range is logged and dropped.
 */
#include "engine/display/QualitySettings.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

namespace engine {
namespace {
struct QualityState {
    int targetFrameRate = QualitySettings::kDefaultTargetFrameRate;
    int vSyncCount = QualitySettings::kDefaultVSyncCount;
};

QualityState& State() {
    static ProcessLocal<QualityState> state;
    return *state;
}
}  // namespace

int QualitySettings::TargetFrameRate() {
    return State().targetFrameRate;
}

void QualitySettings::SetTargetFrameRate(int framesPerSecond) {
    // Every non-positive request ends up as the one default value, so 0 and -30 both read back as
    // -1.
    State().targetFrameRate = framesPerSecond > 0 ? framesPerSecond : kDefaultTargetFrameRate;
}

int QualitySettings::VSyncCount() {
    return State().vSyncCount;
}

void QualitySettings::SetVSyncCount(int count) {
    if (count < 0 || count > kMaxVSyncCount) {
        Log::Error("VSync count " + std::to_string(count) + " is not valid; it must be 0 to " +
                   std::to_string(kMaxVSyncCount) + ".");
        return;
    }
    State().vSyncCount = count;
}

}  // namespace engine
