#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "backend/reporting/Stopwatch.h"
#include "engine/json/JsonUtility.h"

namespace ZantraGM {

// One step of the player's progress: a named stretch of play timed by a stopwatch, finished with a
// result. A reference object (held by std::shared_ptr). Its JSON form is
// {"stepName":…,"stepCount":…,"stepDuration":…,"status":…}; a step read back from it has a stopped
// stopwatch and no preset.
class PlayerProgress {
  public:
    std::string stepName;
    // 0 while open; 1 when finished; summed when merged.
    std::int32_t stepCount = 0;
    // Whole seconds saved so far; summed when merged.
    std::int32_t stepDuration = 0;
    // 1 succeeded, 0 failed (also while open).
    std::int32_t status = 0;

    PlayerProgress() = default;
    // A step with the name and preset seconds; its stopwatch runs at once.
    PlayerProgress(std::string name, float duration);

    // The step's name followed by its status in decimal ("L0051" for level 5 succeeded).
    std::string Key() const;

    void Pause();
    void Resume();
    // Adds the stopwatch's rounded seconds and the rounded preset to stepDuration and resets the
    // stopwatch to zero without starting it.
    void SaveDuration();
    void Finalize(int targetStatus);

    bool IsRunning() const { return _stopwatch.IsRunning(); }

    static auto JsonFields() {
        return std::make_tuple(engine::Field("stepName", &PlayerProgress::stepName),
                               engine::Field("stepCount", &PlayerProgress::stepCount),
                               engine::Field("stepDuration", &PlayerProgress::stepDuration),
                               engine::Field("status", &PlayerProgress::status));
    }

  private:
    float _duration = 0.0f;
    Stopwatch _stopwatch;
};

}  // namespace ZantraGM
