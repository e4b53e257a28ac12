#pragma once

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace testsupport {

// A fresh engine and process state for every test, with a manual clock and the log captured.
class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    static constexpr double kFrame = 1.0 / 60.0;

    // Runs n frames of dt seconds each.
    void RunFrames(int n, double dt = kFrame);
    // Runs frames of dt until `seconds` of clock time have passed (the last frame may be shorter).
    void RunFor(double seconds, double dt = kFrame);
    engine::ManualClock& Clock();
};

}  // namespace testsupport
