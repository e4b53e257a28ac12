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

// Frames of 10 ms against the default 20 ms fixed step, so "one fixed-step length of real time" is two
// frames and every timing can be stated as a frame number.
class NavigationTest : public testsupport::EngineTest {
protected:
    static constexpr double kDt = 0.01;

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
    static std::string At(long frame, const std::string& event) { return std::to_string(frame) + " " + event; }

private:
    NavigationScene* scene_ = nullptr;
    std::optional<NavigationTrace> trace_;
};

}  // namespace navtest
