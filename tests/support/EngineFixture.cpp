/*
 * Resets the engine around each test and drives its frames by hand, with RunFor shortening the
 * last one to fit.
 */
#include "tests/support/EngineFixture.h"

#include "engine/core/ProcessState.h"

namespace testsupport {

void EngineTest::SetUp() {
    engine::Engine::ResetProcessState();
    engine::Log::SetCapture(true);
}

void EngineTest::TearDown() {
    engine::Engine::ResetProcessState();
}

void EngineTest::RunFrames(int n, double dt) {
    for (int i = 0; i < n; ++i) engine::Engine::RunFrame(dt);
}

void EngineTest::RunFor(double seconds, double dt) {
    double left = seconds;
    // The tolerance keeps a rounding remainder, as after three frames of 1/60 for 0.05 seconds,
    // from running another frame.
    while (left > 1e-12) {
        double step = left < dt ? left : dt;
        engine::Engine::RunFrame(step);
        left -= step;
    }
}

engine::ManualClock& EngineTest::Clock() {
    return *engine::Time::GetManualClock();
}

}  // namespace testsupport
