#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/routine/Routine.h"
#include "foundation/log/ZanLog.h"

namespace ZantraGM {

// Measures the frame rate: a series of instantaneous readings (1 / the unscaled length of a frame) taken
// at a fixed rate in real time, the readings further than one standard deviation from their mean dropped,
// the rest averaged. Real time and the unscaled frame time keep a paused or slowed game clock out of it.
class ZanGmFpsSampler {
  public:
    ZanGmFpsSampler() = default;
    ZanGmFpsSampler(const ZanGmFpsSampler&) = delete;
    ZanGmFpsSampler& operator=(const ZanGmFpsSampler&) = delete;

    // Takes sampleCount readings, one each 1 / sampleRate seconds of real time, then calls onComplete
    // with the mean of the readings that survive the outlier cut. The sampling runs on the scheduler
    // under its generated key: a request while one runs empties the readings and starts nothing, so the
    // running sampling starts again from empty and completes for its own requester only. A count or
    // rate below 1 is logged and measures nothing (onComplete never comes).
    void TakeSample(int sampleCount, int sampleRate, std::function<void(float)> onComplete);

    // The readings of the sampling under way (or of the last one).
    const std::vector<float>& Snapshots() const { return _snapshots; }

    // The items whose selected value lies within k standard deviations of the values' mean, in their
    // order. Should rounding leave none, all items are kept: a measurement always has a reading.
    template <class T, class Selector>
    static std::vector<T> SkipOutliers(const std::vector<T>& items, double k, Selector selector);

    // The population standard deviation of the selected values (the square root of the mean squared
    // deviation from their mean); 0 for no items.
    template <class T, class Selector>
    static double StandardDeviation(const std::vector<T>& items, Selector selector);

    const ZantraLog::ZanLog& Log() const { return Log_; }

  private:
    struct Alive {};

    engine::Routine TakeSampleRoutine(std::weak_ptr<Alive> alive, int sampleCount, int sampleRate,
                                      std::function<void(float)> onComplete);

    std::vector<float> _snapshots;
    ZantraLog::ZanLog Log_{"ZanGmFpsSampler", ZantraLog::DebugLevels::Info};
    std::shared_ptr<Alive> alive_ = std::make_shared<Alive>();
};

template <class T, class Selector>
double ZanGmFpsSampler::StandardDeviation(const std::vector<T>& items, Selector selector) {
    if (items.empty()) return 0.0;
    double sum = 0.0;
    for (const T& item : items) sum += static_cast<double>(selector(item));
    const double mean = sum / static_cast<double>(items.size());
    double squares = 0.0;
    for (const T& item : items) {
        const double deviation = static_cast<double>(selector(item)) - mean;
        squares += deviation * deviation;
    }
    return std::sqrt(squares / static_cast<double>(items.size()));
}

template <class T, class Selector>
std::vector<T> ZanGmFpsSampler::SkipOutliers(const std::vector<T>& items, double k, Selector selector) {
    if (items.empty()) return {};
    double sum = 0.0;
    for (const T& item : items) sum += static_cast<double>(selector(item));
    const double mean = sum / static_cast<double>(items.size());
    const double limit = k * StandardDeviation(items, selector);
    std::vector<T> kept;
    for (const T& item : items)
        if (std::abs(static_cast<double>(selector(item)) - mean) <= limit) kept.push_back(item);
    if (kept.empty()) return items;
    return kept;
}

}  // namespace ZantraGM
