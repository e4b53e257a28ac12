/*
 * Exercises the gym mat from the walk to it until the avatar stands again, in rapid and in single
 * tap mode. Unlike a run that stops at once, a run here ends in two stages: a stop or the last tap
 * makes the avatar get up, and the run stays active until the get-up clip has ended, so the tests
 * wait for that before they look at what is left. The sport is drawn by the mat, so the checks ask
 * which one it is or hold for both. Burned calories are measured from a baseline that is renewed
 * where runs follow each other.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/world/GymActivities.h"
#include "engine/animation/Animator.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/activities/minigames/GymCenterBehaviour.h"
#include "game/activities/minigames/MiniGameController.h"
#include "game/activities/minigames/RapidTapPacer.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/input/InputController.h"
#include "game/core/plots/GridBehaviour.h"
#include "game/core/plots/GridController.h"
#include "game/screens/hud/MiniGameBar.h"
#include "game/world/avatar/AnimationBehaviour.h"
#include "game/world/avatar/AnimationEvents.h"
#include "game/world/avatar/MovementBehaviour.h"
#include "game/world/avatar/Player.h"
#include "tests/game/activities/minigames/GymSpotFixture.h"

namespace {

using engine::Vector3;
using game::AnimationEvents;
using game::GymCenterBehaviour;
using game::InputController;
using game::MiniGames;

class GymCenterTest : public gymtest::GymSpotTest {
  protected:
    GymCenterBehaviour& Mat() const { return SpotOn<GymCenterBehaviour>(4850); }
    // Where the avatar exercises: one unit to the spot's right of the mat.
    static Vector3 Target(const GymCenterBehaviour& mat) {
        // Uses the spot's own right and not a world axis, so the point stays correct for a mat
        // that is turned.
        return mat._matTransform->Position() + mat.GetTransform().Right();
    }

    void StartOn(GymCenterBehaviour& mat) {
        ShowPanelFor(mat);
        ClickStart();
    }
    // Down on the mat: the bar shows and taps count.
    bool LieDown() {
        // The bar stands in for lying down, as it appears when the avatar is down. The limit is
        // wide because the walk to the mat comes first.
        return StepUntil([&] { return BarShown(); }, 5.0);
    }
    // Sums the tap event and the four animation events a run may listen to. A single number is
    // enough, as the tests compare it before and after a run.
    std::size_t Listeners() const {
        return InputController::Tapped().Count() + AnimationEvents::ThatPoint().Count() +
               AnimationEvents::SportStartAnimationEnded().Count() +
               AnimationEvents::SportAnimationEnded().Count() +
               AnimationEvents::SportEndAnimationEnded().Count();
    }
};

TEST_F(GymCenterTest, TheAvatarWalksToTheMatAtAQuarterSecondPerUnitAndLiesDownForTheDrawnSport) {
    GymCenterBehaviour& mat = Mat();
    // Four units from where it exercises.
    Avatar().GetTransform().SetPosition(Target(mat) + Vector3{4.0f, 0.0f, 0.0f});
    // Four units at a quarter second each make a walk of 1 s. After 0.9 s the avatar must still be
    // short of the point, and after 0.9 + 0.14 = 1.04 s it must be there.
    StartOn(mat);
    EXPECT_EQ(Dispatcher().CurrentMinigame(), MiniGames::GymCenter);
    EXPECT_FALSE(Movement().MovementEnabled());
    RunFor(0.9, kStep);
    EXPECT_GT(Vector3::Distance(AvatarPosition(), Target(mat)), 1e-3f) << "still walking";
    RunFor(0.14, kStep);
    EXPECT_LT(Vector3::Distance(AvatarPosition(), Target(mat)), 1e-3f);
    EXPECT_NEAR(Avatar().GetTransform().EulerAngles().y, 90.0f, 1e-3f);

    // The sport is the mat's choice, so the term and the animator flags are checked against
    // whichever it took, and the flag of the other sport must stay off.
    const bool situp = mat.CurrentSport() == GymCenterBehaviour::SitUp;
    EXPECT_EQ(bar->TermKey, situp ? "Tutorial/sit-up" : "Tutorial/push-up");
    EXPECT_EQ(AvatarAnimator().GetBool("SitupStart"), situp);
    EXPECT_EQ(AvatarAnimator().GetBool("PushUp"), !situp);
    EXPECT_TRUE(mat.VCam->Enabled());
    EXPECT_EQ(mat.VCam->Follow(), &Avatar().GetTransform());
    EXPECT_FALSE(BarShown()) << "the bar waits until the avatar is down";
    ASSERT_TRUE(LieDown());
    EXPECT_TRUE(Animations().IsCurrentAnimation(situp ? "Situp" : "PushUp"));
}

// Rapid mode: each tap burns 7.7 % of a repetition, the effort point a whole one, and the run ends once
// the avatar is up again; slow taps let the repetition sink back.
TEST_F(GymCenterTest, RapidModeTapAndBurnTable) {
    // Twenty taps at 0.1 s get past the effort point with some left over. Four taps at 1.5 s never
    // do, since the repetition sinks back between them.
    struct Row {
        const char* name;
        double firstTapAfter;
        double interval;
        int taps;
        bool reachesEffortPoint;
    } rows[] = {
        {"taps every 0.1 s", 0.0, 0.1, 20, true},
        // Each tap 0.2 s before the sink-back: a tap right after one could carry the quick repetition
        // past its effort point on its own.
        {"taps every 1.5 s", 0.3, 1.5, 4, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Both rows use one calorie total, so the second needs a baseline of its own.
        startCalorie = world.Calories->Calorie();
        StartOn(Mat());
        ASSERT_TRUE(LieDown());
        RunFor(row.firstTapAfter, kStep);
        int burning = 0;
        float highest = 0.0f;
        for (int i = 0; i < row.taps; ++i) {
            // A tap counts as burning if the total rises at the tap itself. The whole repetition
            // for the effort point arrives while time runs afterwards, so it is not mistaken for a
            // tap's share.
            const float before = Burned();
            Tap();
            if (Burned() > before) ++burning;
            RunFor(row.interval, kStep);
            highest = std::max(highest, Animations().GetCurrentAnimationNormalizedTime());
        }
        if (row.reachesEffortPoint) {
            EXPECT_LT(burning, row.taps) << "taps after the effort point burn nothing";
            // With 6 burning taps this is 6 shares of 7.7 % plus one full repetition. The share
            // goes through Whole before it is multiplied, as it is burned tap by tap.
            EXPECT_EQ(Burned(), burning * Whole(0.077f) + Whole(1.0f));
            ASSERT_TRUE(StepUntil([&] { return !Mat().IsMiniGameActive(); }, 3.0));
        } else {
            EXPECT_EQ(burning, row.taps);
            EXPECT_EQ(Burned(), row.taps * Whole(0.077f));
            EXPECT_LT(highest, 0.5f) << "never at the effort point";
            EXPECT_EQ(Animations().GetCurrentAnimationNormalizedTime(), 0.0f) << "sunk back";
            // Without an effort point the run does not end by itself. Even after the stop the
            // avatar has to get up first, hence the wait.
            Mat().Stop();
            ASSERT_TRUE(StepUntil([&] { return !Mat().IsMiniGameActive(); }, 3.0));
        }
        EXPECT_FALSE(BarShown());
        EXPECT_TRUE(Movement().MovementEnabled());
        EXPECT_EQ(Dispatcher().ActiveMinigame(), &Mat());
        EXPECT_EQ(Dispatcher().CurrentMinigame(), MiniGames::GymCenter) << "until the avatar walks away";
    }
}

TEST_F(GymCenterTest, SingleTapModeRepeatsOncePerTapAndTheTapAfterTheLastGetsTheAvatarUp) {
    GymCenterBehaviour& mat = Mat();
    // Set on the mat itself before the start, so no remote setting is needed for the mode.
    mat._singleTap = true;
    StartOn(mat);
    ASSERT_TRUE(LieDown());
    EXPECT_EQ(BarText(), "0/5");
    // Four repetitions for a bar of five: the fifth tap fills the bar and gets the avatar up, so
    // it belongs after the loop.
    for (int rep = 1; rep <= 4; ++rep) {
        SCOPED_TRACE(rep);
        Tap();
        EXPECT_EQ(BarText(), std::to_string(rep) + "/5");
        EXPECT_FLOAT_EQ(BarFill(), rep / 5.0f);
        // Three steps put the second tap inside the repetition, where it must not raise the set.
        Steps(3);
        Tap();  // during the repetition: ignored
        EXPECT_EQ(mat.Set(), rep);
        ASSERT_TRUE(StepUntil([&] { return Burned() == rep * Whole(1.0f); }, 2.0)) << "at the effort point";
        // The run takes taps again only after the repetition. No way out for an ended run is
        // needed here, as the run goes on after the fourth.
        ASSERT_TRUE(StepUntil([&] { return InputController::Tapped().Count() > 0; }, 2.0));
    }
    Tap();
    EXPECT_EQ(BarText(), "5/5");
    EXPECT_EQ(BarFill(), 1.0f);
    // Both flags must be off, whichever sport was drawn, since a flag left on would keep the
    // avatar down.
    EXPECT_FALSE(AvatarAnimator().GetBool("SitupStart") || AvatarAnimator().GetBool("PushUp"));
    EXPECT_TRUE(mat.IsMiniGameActive()) << "up only once the get-up clip has ended";
    ASSERT_TRUE(StepUntil([&] { return !mat.IsMiniGameActive(); }, 2.0));
    // Still four: the fifth tap fills the bar but adds no repetition.
    EXPECT_EQ(Burned(), 4 * Whole(1.0f));
    EXPECT_FALSE(BarShown());
}

// The exit button gets the avatar up; from then on nothing of the run burns, and the run ends with the
// get-up clip, leaving no handler behind.
TEST_F(GymCenterTest, StopPathsTable) {
    struct Row {
        const char* name;
        bool singleTap;
        int taps;
    } rows[] = {
        {"rapid, lying down", false, 0},
        {"rapid, mid-repetition", false, 3},
        {"single tap, mid-repetition", true, 1},
    };
    // Counted before the first run, so a handler left by one row would show in that row's
    // comparison.
    const std::size_t listeners = Listeners();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GymCenterBehaviour& mat = Mat();
        // Written in both directions, because the rows share one mat and the mode would carry
        // over.
        mat._singleTap = row.singleTap;
        StartOn(mat);
        ASSERT_TRUE(LieDown());
        for (int i = 0; i < row.taps; ++i) {
            Tap();
            // Two steps after a tap leave the repetition unfinished, so the stop meets it halfway.
            Steps(2);
        }
        mat.Stop();
        // Taken after the stop, as the taps before it may have burned something in the rapid row.
        const float burned = Burned();
        EXPECT_FALSE(mat.VCam->Enabled());
        EXPECT_TRUE(mat.IsMiniGameActive());
        // A late effort point and taps after the exit burn nothing.
        AvatarAnimator().FireEvent("OnThatPoint");
        Tap();
        EXPECT_EQ(Burned(), burned);
        ASSERT_TRUE(StepUntil([&] { return !mat.IsMiniGameActive(); }, 2.0));
        EXPECT_EQ(Burned(), burned);
        EXPECT_EQ(Listeners(), listeners);
        EXPECT_TRUE(Movement().MovementEnabled());
        EXPECT_EQ(Dispatcher().ActiveMinigame(), &mat);
        // Some steps after the end the effort point is fired once more, to catch a handler that
        // outlived the run and not just the stop.
        Steps(10);
        AvatarAnimator().FireEvent("OnThatPoint");
        EXPECT_EQ(Burned(), burned);
    }
}

TEST_F(GymCenterTest, ARapidRunLeavesNothingThatCutsALaterSingleTapRunOnAnotherMatShort) {
    StartOn(Mat());
    ASSERT_TRUE(LieDown());
    // Taps until the run is over, at most 20 times; the check in the loop keeps taps from going on
    // after an early end.
    for (int i = 0; i < 20 && Mat().IsMiniGameActive(); ++i) {
        Tap();
        RunFor(0.1, kStep);
    }
    ASSERT_TRUE(StepUntil([&] { return !Mat().IsMiniGameActive(); }, 3.0));

    // The second mat is built on the ground of a plot in the same world, so both mats share the
    // avatar and its animation events. A handler left by the first mat would therefore hear the
    // second one's run.
    engine::Transform& ground = world.Grids->Grids.Find(4749)->GridGround->GetTransform();
    GymCenterBehaviour& other = content::BuildGymMat(ground, {3.0f, 0.0f, 0.0f}, true);
    // The rapid run has burned already, so the baseline moves up to let the sum below speak for
    // the later run alone.
    startCalorie = world.Calories->Calorie();
    StartOn(other);
    ASSERT_TRUE(LieDown());
    for (int rep = 1; rep <= 4; ++rep) {
        SCOPED_TRACE(rep);
        Tap();
        ASSERT_TRUE(StepUntil([&] { return InputController::Tapped().Count() > 0; }, 3.0));
        // Checked after every repetition, since a leftover of the rapid run would end this one at
        // its first effort point or clip end.
        EXPECT_TRUE(other.IsMiniGameActive());
        EXPECT_EQ(other.Set(), rep);
    }
    EXPECT_EQ(Burned(), 4 * Whole(1.0f)) << "only the later run's repetitions";
    Tap();
    ASSERT_TRUE(StepUntil([&] { return !other.IsMiniGameActive(); }, 2.0));
    EXPECT_TRUE(Mat().IsMiniGameActive() == false);
}

}  // namespace
