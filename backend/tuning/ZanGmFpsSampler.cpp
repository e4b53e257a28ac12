/*
 * Collects frame-rate readings in a coroutine, one per timed wait, into a member vector that the
 * accessor exposes while sampling runs. Once enough are there, outliers are cut and the average
 * goes to the callback.
 */
#include "backend/tuning/ZanGmFpsSampler.h"

#include <cstddef>
#include <string>
#include <utility>

#include "engine/core/Time.h"
#include "foundation/scheduling/CoroutineController.h"

namespace ZantraGM {

void ZanGmFpsSampler::TakeSample(int sampleCount, int sampleRate, std::function<void(float)> onComplete) {
    if (sampleCount < 1 || sampleRate < 1) {
        Log_.Error("A sample needs at least one reading at one or more readings per second; asked for " +
                   std::to_string(sampleCount) + " at " + std::to_string(sampleRate) + ".");
        return;
    }
    _snapshots.clear();
    ZantraCoroutine::CoroutineController::StartCoroutine(
        TakeSampleRoutine(alive_, sampleCount, sampleRate, std::move(onComplete)));
}

engine::Routine ZanGmFpsSampler::TakeSampleRoutine(std::weak_ptr<Alive> alive, int sampleCount,
                                                   int sampleRate, std::function<void(float)> onComplete) {
    const float interval = 1.0f / static_cast<float>(sampleRate);
    const auto wanted = static_cast<std::size_t>(sampleCount);
    while (true) {
        // The coroutine reaches members through a plain this pointer, so the token is checked
        // before they are touched, here and again after each wait. If the sampler is gone, the
        // callback is never called.
        if (alive.expired()) co_return;
        if (_snapshots.size() >= wanted) break;
        engine::Wait wait = engine::WaitForSecondsRealtime(interval);
        co_await std::move(wait);
        if (alive.expired()) co_return;
        const float frameTime = engine::Time::UnscaledDeltaTime();
        // A frame of no length has no rate: the reading is taken at the next wait instead.
        if (frameTime > 0.0f) _snapshots.push_back(1.0f / frameTime);
    }

    // With readings 60, 60, 60, 60 and 10 the mean is 50 and the deviation 20, so 10 is dropped
    // and the average becomes 60.
    const std::vector<float> kept =
        SkipOutliers(_snapshots, 1.0, [](float x) { return static_cast<double>(x); });
    double sum = 0.0;
    for (float reading : kept) sum += static_cast<double>(reading);
    // The divisor is at least 1: one or more readings were required, and the outlier cut never
    // returns an empty list for a filled one.
    const auto average = static_cast<float>(sum / static_cast<double>(kept.size()));
    if (onComplete) onComplete(average);
}

}  // namespace ZantraGM
