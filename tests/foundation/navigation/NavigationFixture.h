#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/navigation/NavigationScene.h"

namespace navtest {

using testsupport::navigation::NavigationScene;
using testsupport::navigation::NavigationTrace;

// Frames of 1/128 s: a length of time that binary fractions hold exactly, and that no duration of the
// framework is a whole multiple of, so every timing lands on one frame number without rounding doubt.
class NavigationTest : public testsupport::EngineTest {
  protected:
    static constexpr double kDt = 1.0 / 128.0;
    // One fixed-step length (0.02 s) of real time ends in the 3rd frame after it began.
    static constexpr int kFixedStepFrames = 3;
    // The popup and overlay animations: 0.3 s in, 0.2 s out.
    static constexpr int kOpeningFrames = 39;
    static constexpr int kClosingFrames = 26;

    NavigationScene& Load(const std::function<void(NavigationScene&)>& configure = {}) {
        scene_ = &testsupport::navigation::LoadNavigationScene(configure);
        trace_.emplace(*scene_);
        Step();  // the managers' start step
        trace_->Clear();
        return *scene_;
    }
    void Step(int frames = 1) { RunFrames(frames, kDt); }
    static long Frame() { return static_cast<long>(engine::Time::FrameCount()); }
    // Runs frames until the predicate holds (at most `limit`); the number of frames it took, or -1.
    int StepUntil(const std::function<bool()>& done, int limit = 400) {
        for (int i = 1; i <= limit; ++i) {
            Step();
            if (done()) return i;
        }
        return -1;
    }

    NavigationScene& S() { return *scene_; }
    NavigationTrace& Trace() { return *trace_; }
    // The trace line text as it would read in this frame plus `ahead`.
    static std::string At(long frame, const std::string& event) {
        return std::to_string(frame) + " " + event;
    }

  private:
    NavigationScene* scene_ = nullptr;
    std::optional<NavigationTrace> trace_;
};

}  // namespace navtest
