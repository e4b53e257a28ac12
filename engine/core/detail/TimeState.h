/*
 * Holds the shared time values behind Times(). Delayed destroy requests are both stamped and
 * checked against `time`, so they come due as that field advances.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Time.h"

namespace engine::detail {

// Written by the frame loop, read through Time.
struct TimeState {
    std::shared_ptr<Clock> clock;
    ManualClock* manual = nullptr;
    double startReal = 0.0;
    double lastReal = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
};

TimeState& Times();

}  // namespace engine::detail
