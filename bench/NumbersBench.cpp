#include <benchmark/benchmark.h>

#include <memory>

#include "foundation/numbers/Extensions.h"
#include "foundation/numbers/ScientificFloat.h"

using Tamvira::FloatingPoint::Extensions;
using Tamvira::FloatingPoint::ScientificFloat;
using Tamvira::FloatingPoint::ScientificFloatPtr;

namespace {

// A coin balance growing by a reward each step, as the economy adds amounts.
void BM_ScientificFloatAdd(benchmark::State& state) {
    ScientificFloatPtr balance = std::make_shared<ScientificFloat>(1.234f, 6);
    const ScientificFloatPtr reward = std::make_shared<ScientificFloat>(5.5f, 3);
    for (auto _ : state) {
        balance = balance + reward;
        benchmark::DoNotOptimize(balance);
    }
}
BENCHMARK(BM_ScientificFloatAdd);

// The display text of amounts across the suffix range, as the counters and labels show them.
void BM_Beautify(benchmark::State& state) {
    const ScientificFloatPtr values[] = {
        std::make_shared<ScientificFloat>(9.99f, 2), std::make_shared<ScientificFloat>(1.2345f, 4),
        std::make_shared<ScientificFloat>(7.77f, 12), std::make_shared<ScientificFloat>(2.25f, 15)};
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Extensions::Beautify(values[i++ & 3], 2));
    }
}
BENCHMARK(BM_Beautify);

}  // namespace
