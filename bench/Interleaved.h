#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

// Two ways of doing the same work, timed in turns: a batch of the first, then the same number of the
// second, over several rounds after a few untimed ones, so that both meet the same machine load. Each side
// is a function that runs a batch of the given size and gives its nanoseconds.
namespace benchsupport {

using Batch = std::function<double(std::int64_t)>;

// Nanoseconds of `iterations` runs.
inline double NanosecondsOf(std::int64_t iterations, const std::function<void()>& run) {
    const auto start = std::chrono::steady_clock::now();
    for (std::int64_t i = 0; i < iterations; ++i) {
        run();
    }
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
}

// A batch size for which `run` takes about `nanoseconds`.
inline std::int64_t BatchFor(const std::function<void()>& run, double nanoseconds) {
    // A first run pays for what is done once (caches, first allocations); it does not count.
    run();
    std::int64_t batch = 1;
    while (NanosecondsOf(batch, run) < nanoseconds / 4 && batch < (std::int64_t{1} << 24)) {
        batch *= 2;
    }
    return batch * 4;
}

struct Medians {
    double FirstNs;   // per run
    double SecondNs;  // per run
};

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

#ifdef NDEBUG
constexpr int kWarmRounds = 3;
constexpr int kRounds = 15;
#else
// Numbers come from release builds; the others only keep the benchmarks running.
constexpr int kWarmRounds = 1;
constexpr int kRounds = 3;
#endif

inline Medians Interleave(const Batch& first, const Batch& second, std::int64_t batch,
                          int warmRounds = kWarmRounds, int rounds = kRounds) {
    std::vector<double> a;
    std::vector<double> b;
    for (int round = 0; round < warmRounds + rounds; ++round) {
        const double x = first(batch) / static_cast<double>(batch);
        const double y = second(batch) / static_cast<double>(batch);
        if (round >= warmRounds) {
            a.push_back(x);
            b.push_back(y);
        }
    }
    return {Median(a), Median(b)};
}

}  // namespace benchsupport
