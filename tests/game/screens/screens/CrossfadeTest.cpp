/*
 * Checks the full-screen crossfade: how long its fades last, when their callbacks come, and what
 * happens when one fade interrupts another. Make builds the object, BeginTransition covers the
 * screen and EndTransition clears it and hides the object again. Tests pass callbacks that set a
 * flag, and SecondsUntil runs frames until that flag is set. Time is measured unscaled, as the
 * fades ignore the game's time scale. The current crossfade is kept in a static instance, so a
 * second one in the same process state would remove itself.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/screens/CrossfadeBehaviour.h"
#include "tests/support/EngineFixture.h"

namespace {

using game::CrossfadeBehaviour;

// The callback can only come on a frame, so the measured times are allowed to be off by one step
// of this length.
constexpr double kStep = 0.01;

// A crossfade object as the scene makes it: the full-screen image with its covering colour, 1 s in and 2 s
// out, started inactive or active.
class CrossfadeTest : public testsupport::EngineTest {
  protected:
    CrossfadeBehaviour& Make(float coverAlpha = 1.0f, bool startActive = false) {
        auto& object = engine::SceneObject::CreateWith<engine::RectTransform>("Crossfade");
        // Set before the crossfade is added: on an inactive object it does not wake until the
        // first fade-in, on an active one it wakes as it is added.
        object.SetActive(startActive);
        image_ = &object.AddComponent<engine::Image>();
        // The alpha given here is the one a fade-in ends on, so it also decides how long the
        // fade-out lasts.
        image_->SetColor({0.1f, 0.2f, 0.3f, coverAlpha});
        auto& crossfade = object.AddComponent<CrossfadeBehaviour>();
        crossfade.CrossfadeIn = 1.0f;
        crossfade.CrossfadeOut = 2.0f;
        return crossfade;
    }

    float Alpha() const { return image_->GetColor().a; }

    // Runs 10 ms frames until the flag is set, for at most `limit` seconds; the unscaled seconds it took.
    std::optional<double> SecondsUntil(const bool& flag, double limit = 5.0) {
        const double start = engine::Time::UnscaledTime();
        while (!flag && engine::Time::UnscaledTime() - start < limit) engine::Engine::RunFrame(kStep);
        if (!flag) return std::nullopt;
        return engine::Time::UnscaledTime() - start;
    }

    engine::Image* image_ = nullptr;
};

TEST_F(CrossfadeTest, FadeInCoversTheScreenThenCallsBackInALaterFrame) {
    CrossfadeBehaviour& crossfade = Make();
    bool covered = false;
    crossfade.BeginTransition([&] { covered = true; });

    EXPECT_FALSE(covered);
    EXPECT_TRUE(crossfade.Object().ActiveSelf());
    // The fade starts from clear within the call, although the image was made with the full
    // covering alpha.
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    RunFor(0.5, kStep);
    EXPECT_NEAR(Alpha(), 0.5f, 0.02f);
    const auto took = SecondsUntil(covered);
    ASSERT_TRUE(took.has_value());
    // Half a second has already run before the measuring starts, so it is added back to compare
    // with the 1 s of CrossfadeIn.
    EXPECT_NEAR(0.5 + *took, 1.0, kStep + 1e-9);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    EXPECT_EQ(engine::Log::Count(engine::LogType::Info, "Begin TRANSITION"), 1u);
}

TEST_F(CrossfadeTest, FadeOutHidesTheCoverBeforeItCallsBack) {
    CrossfadeBehaviour& crossfade = Make();
    bool covered = false;
    crossfade.BeginTransition([&] { covered = true; });
    ASSERT_TRUE(SecondsUntil(covered));

    bool cleared = false;
    // Starts as true, so the check below passes only if the callback ran and found the object
    // hidden.
    bool activeInCallback = true;
    crossfade.EndTransition([&] {
        cleared = true;
        activeInCallback = crossfade.Object().ActiveSelf();
    });
    const auto took = SecondsUntil(cleared);
    ASSERT_TRUE(took.has_value());
    EXPECT_NEAR(*took, 2.0, kStep + 1e-9);
    EXPECT_FALSE(activeInCallback);
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    EXPECT_EQ(engine::Log::Count(engine::LogType::Info, "End TRANSITION"), 1u);
}

// The fade-out lasts CrossfadeOut times the alpha the cover has when it starts.
TEST_F(CrossfadeTest, FadeOutLastsInProportionToTheCoversAlpha) {
    for (const float coverAlpha : {1.0f, 0.5f, 0.25f}) {
        SCOPED_TRACE(coverAlpha);
        // Each row needs a fresh start without an instance, or its crossfade would count as a
        // second one and destroy itself.
        engine::Engine::ResetProcessState();
        CrossfadeBehaviour& crossfade = Make(coverAlpha);
        bool covered = false;
        crossfade.BeginTransition([&] { covered = true; });
        ASSERT_TRUE(SecondsUntil(covered));
        EXPECT_FLOAT_EQ(Alpha(), coverAlpha);

        bool cleared = false;
        crossfade.EndTransition([&] { cleared = true; });
        const auto took = SecondsUntil(cleared);
        ASSERT_TRUE(took.has_value());
        // With an alpha of 0.25, for example, the fade-out takes 2 * 0.25 = 0.5 s.
        EXPECT_NEAR(*took, 2.0 * coverAlpha, kStep + 1e-6);
    }
}

// A request while a fade runs completes that fade at once: its end colour and its callback first, in
// the call, then the new fade from its own start.
TEST_F(CrossfadeTest, AFadeOutDuringTheFadeInCompletesTheFadeInFirst) {
    CrossfadeBehaviour& crossfade = Make();
    std::vector<std::string> trace;
    crossfade.BeginTransition([&] { trace.push_back("covered"); });
    RunFor(0.3, kStep);

    bool cleared = false;
    crossfade.EndTransition([&] {
        trace.push_back("cleared");
        cleared = true;
    });
    // No frame has run since the request, so the first callback came from within EndTransition.
    EXPECT_EQ(trace, std::vector<std::string>{"covered"});
    const auto took = SecondsUntil(cleared);
    ASSERT_TRUE(took.has_value());
    // The interrupted fade-in ended opaque, so the fade-out takes the whole CrossfadeOut.
    EXPECT_NEAR(*took, 2.0, kStep + 1e-9);
    EXPECT_EQ(trace, (std::vector<std::string>{"covered", "cleared"}));
}

TEST_F(CrossfadeTest, AFadeInDuringTheFadeOutCompletesTheFadeOutFirst) {
    CrossfadeBehaviour& crossfade = Make();
    bool covered = false;
    crossfade.BeginTransition([&] { covered = true; });
    ASSERT_TRUE(SecondsUntil(covered));
    std::vector<std::string> trace;
    crossfade.EndTransition(
        [&] { trace.push_back(crossfade.Object().ActiveSelf() ? "cleared, shown" : "cleared, hidden"); });
    RunFor(1.0, kStep);
    EXPECT_NEAR(Alpha(), 0.5f, 0.02f);

    bool coveredAgain = false;
    crossfade.BeginTransition([&] { coveredAgain = true; });
    // The fade-out's callback still sees the object hidden; the new fade-in shows it again only
    // after that. The order keeps the promise that a cleared screen has no cover.
    EXPECT_EQ(trace, std::vector<std::string>{"cleared, hidden"});
    EXPECT_TRUE(crossfade.Object().ActiveSelf());
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    const auto took = SecondsUntil(coveredAgain);
    ASSERT_TRUE(took.has_value());
    // The new fade starts from clear and takes the full second, not the half that would be left
    // from an alpha of 0.5.
    EXPECT_NEAR(*took, 1.0, kStep + 1e-9);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
}

TEST_F(CrossfadeTest, TwoFadeInsInARowCallBackOnceEach) {
    CrossfadeBehaviour& crossfade = Make();
    int first = 0, second = 0;
    crossfade.BeginTransition([&] { ++first; });
    RunFor(0.2, kStep);
    crossfade.BeginTransition([&] { ++second; });
    // The first fade is completed inside the second call, 0.2 s into its run, and the second
    // begins from clear.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    // Longer than the 1 s fade, so a repeated callback of either request would show up in the
    // counts.
    RunFor(1.5, kStep);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(CrossfadeTest, FadesRunWhileTheGameIsPaused) {
    CrossfadeBehaviour& crossfade = Make();
    // With a scale of 0 the game time stands still, so a fade running on it would never end and
    // SecondsUntil would give up after 5 s.
    engine::Time::SetTimeScale(0.0f);
    bool covered = false, cleared = false;
    crossfade.BeginTransition([&] { covered = true; });
    const auto in = SecondsUntil(covered);
    ASSERT_TRUE(in.has_value());
    EXPECT_NEAR(*in, 1.0, kStep + 1e-9);
    crossfade.EndTransition([&] { cleared = true; });
    const auto out = SecondsUntil(cleared);
    ASSERT_TRUE(out.has_value());
    EXPECT_NEAR(*out, 2.0, kStep + 1e-9);
    EXPECT_EQ(engine::Time::GameTime(), 0.0);
}

TEST_F(CrossfadeTest, AnActiveCrossfadeHidesItselfWhenItWakes) {
    CrossfadeBehaviour& crossfade = Make(1.0f, /*startActive=*/true);
    EXPECT_FALSE(crossfade.Object().ActiveSelf());
    EXPECT_EQ(CrossfadeBehaviour::Instance(), &crossfade);
}

// A crossfade the scene starts inactive first wakes inside its first fade-in, and stays shown.
TEST_F(CrossfadeTest, AnInactiveCrossfadeWakesInItsFirstFadeInAndStaysShown) {
    CrossfadeBehaviour& crossfade = Make();
    // Being added to an inactive object does not wake it, so it has not yet registered as the
    // instance.
    EXPECT_EQ(CrossfadeBehaviour::Instance(), nullptr);
    bool covered = false;
    crossfade.BeginTransition([&] { covered = true; });
    EXPECT_TRUE(crossfade.Object().ActiveSelf());
    EXPECT_EQ(CrossfadeBehaviour::Instance(), &crossfade);
    ASSERT_TRUE(SecondsUntil(covered));
    EXPECT_TRUE(crossfade.Object().ActiveSelf());
}

TEST_F(CrossfadeTest, ASecondCrossfadeDestroysItselfAndLeavesTheInstance) {
    CrossfadeBehaviour& first = Make(1.0f, /*startActive=*/true);
    ASSERT_EQ(CrossfadeBehaviour::Instance(), &first);

    CrossfadeBehaviour& second = Make(1.0f, /*startActive=*/true);
    // The reference turns empty when the object is destroyed, which allows the check without
    // touching the destroyed crossfade itself.
    engine::Ref<CrossfadeBehaviour> secondRef(&second);
    RunFrames(1);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(CrossfadeBehaviour::Instance(), &first);
}

}  // namespace
