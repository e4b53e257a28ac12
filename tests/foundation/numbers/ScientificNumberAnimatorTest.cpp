/*
 * Tests an animator that counts a number up in a text element over time. The constructor draws the
 * value at once; UpdateValue then starts a run that advances with the engine's frames, writes the
 * formatted value as it goes and raises UpdateComplete at the end. Callbacks given to UpdateValue
 * hang on that shared completion, not on their own run, which explains the results for superseded
 * and disposed animators. Frames advance just when a test calls RunFrames, so timings are exact.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "foundation/numbers/Extensions.h"
#include "foundation/numbers/ScientificNumberAnimator.h"
#include "tests/support/EngineFixture.h"

using Tamvira::FloatingPoint::Extensions;
using Tamvira::FloatingPoint::ScientificFloat;
using Tamvira::FloatingPoint::ScientificFloatPtr;
using Tamvira::FloatingPoint::ScientificNumberAnimator;

namespace {

class ScientificNumberAnimatorTest : public testsupport::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        text = &engine::SceneObject::Create("Counter").AddComponent<engine::Text>();
    }
    static ScientificFloatPtr S(float prefix, int power) {
        return std::make_shared<ScientificFloat>(prefix, power);
    }

    engine::Text* text = nullptr;
};

// The animator keeps the caller's pointer instead of a copy, and both the constructor and
// SetFormat redraw at once, without a frame passing.
TEST_F(ScientificNumberAnimatorTest, ShowsTheValueAtOnceWithTheDefaultOrAGivenFormatter) {
    auto value = S(1.2345f, 4);
    ScientificNumberAnimator plain(text, value);
    EXPECT_EQ(text->GetText(), "12.35k");
    EXPECT_EQ(plain.GetValue().get(), value.get());
    ScientificNumberAnimator custom(text, value, [](const ScientificFloatPtr& v) { return v->ToString(); });
    EXPECT_EQ(text->GetText(), "1.2345E+4");
    custom.SetFormat(ScientificNumberAnimator::DefaultFormatter());
    EXPECT_EQ(text->GetText(), "12.35k");
    EXPECT_THROW(ScientificNumberAnimator(nullptr, value), std::invalid_argument);
}

// With a timer of zero the whole run happens inside UpdateValue, so the callback has already been
// called when it returns.
TEST_F(ScientificNumberAnimatorTest, AZeroTimerShowsTheTargetAndCompletesBeforeReturning) {
    auto value = S(1.0f, 3);
    ScientificNumberAnimator a(text, value);
    int done = 0, raised = 0;
    auto onRaise = engine::Delegate<>::Wrap([&] { ++raised; });
    a.UpdateComplete().Subscribe(onRaise);
    a.UpdateValue(S(2.5f, 6), 0.0f, [&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(text->GetText(), "2.5m");
    // the shown object itself took the target's parts
    EXPECT_EQ(a.Value().get(), value.get());
    EXPECT_FLOAT_EQ(value->Prefix(), 2.5f);
    EXPECT_EQ(value->Power(), 6);
    a.Dispose();
    EXPECT_EQ(done, 1);  // its handler went with the completion
    // Dispose raises the completion once more. The direct subscriber is called again, while the
    // callback of the finished run is already gone.
    EXPECT_EQ(raised, 2);
}

TEST_F(ScientificNumberAnimatorTest, CountsTowardTheTargetFrameByFrame) {
    ScientificNumberAnimator a(text, S(1.0f, 2));
    int done = 0;
    std::vector<std::string> shown;
    // Replaces the writer, so the texts are collected here instead of going to the text element.
    a.SetSetText([&](std::string s) { shown.push_back(std::move(s)); });
    a.UpdateValue(S(2.0f, 2), 0.5f, [&] { ++done; });
    EXPECT_TRUE(shown.empty());  // the first step only waits
    RunFrames(1, 0.25);
    ASSERT_EQ(shown.size(), 1u);
    // After 0.25 of 0.5 seconds the count is halfway: 100 + (200 - 100) * 0.5 = 150.
    EXPECT_EQ(shown.back(), "150");
    EXPECT_EQ(done, 0);
    RunFrames(1, 0.25);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(shown.back(), "200");
    EXPECT_TRUE(a.Value() == S(2.0f, 2));
    RunFrames(3, 0.25);
    EXPECT_EQ(done, 1);
}

// Starting a second run stops the first, but the first callback stays subscribed. It is called
// when the second run ends after two frames of 0.1 seconds, not at the end of its own full second.
TEST_F(ScientificNumberAnimatorTest, ASupersededRunCompletesWithTheNextOne) {
    ScientificNumberAnimator a(text, S(1.0f, 2));
    int first = 0, second = 0;
    a.UpdateValue(S(5.0f, 2), 1.0f, [&] { ++first; });
    RunFrames(1, 0.1);
    a.UpdateValue(S(3.0f, 2), 0.2f, [&] { ++second; });
    RunFrames(1, 0.1);
    EXPECT_EQ(first + second, 0);
    RunFrames(1, 0.1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(text->GetText(), "300");
    RunFrames(20, 0.1);  // the stopped run never finishes on its own
    EXPECT_EQ(first, 1);
    EXPECT_EQ(text->GetText(), "300");
}

TEST_F(ScientificNumberAnimatorTest, DisposeCompletesPendingRunsWithoutStoppingTheRun) {
    int done = 0;
    {
        ScientificNumberAnimator a(text, S(1.0f, 2));
        a.UpdateValue(S(9.0f, 2), 1.0f, [&] { ++done; });
        a.Dispose();
        // Dispose calls the waiting callback at once, although the target has not been reached.
        EXPECT_EQ(done, 1);
        RunFrames(1, 0.5);
        // The run itself goes on: half of one second gives 100 + (900 - 100) * 0.5 = 500.
        EXPECT_EQ(text->GetText(), "500");
    }
    // the animator is gone; its run must not step it any more
    RunFrames(3, 0.5);
    EXPECT_EQ(text->GetText(), "500");
    EXPECT_EQ(done, 1);
}

TEST_F(ScientificNumberAnimatorTest, TheRunEndsWithItsTextElement) {
    ScientificNumberAnimator a(text, S(1.0f, 2));
    int done = 0;
    a.UpdateValue(S(9.0f, 2), 1.0f, [&] { ++done; });
    engine::SceneObject::Destroy(text->Object());
    // Three seconds pass, well beyond the one-second timer, so a run that was still alive would
    // have called back by now.
    RunFrames(30, 0.1);
    EXPECT_EQ(done, 0);
    EXPECT_THROW(a.SetFormat(ScientificNumberAnimator::DefaultFormatter()), std::invalid_argument);
}

}  // namespace
