/*
 * Runs the barbell spot of a built gym world through whole runs and checks what the player would
 * notice: where the bar is, how far the lift gets, what is burned and what a finished run leaves
 * behind. A run has a fixed order: the avatar is put on the spot, the start button is clicked, and
 * then the steps go on until the bar hangs on the avatar's hand bone, since taps before that do
 * nothing. Calories, animator and dispatcher are shared by the rows of a table, so the rows take
 * fresh baselines. The last test also starts the gym mat.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/activities/minigames/BarbellBehaviour.h"
#include "game/activities/minigames/GymCenterBehaviour.h"
#include "game/activities/minigames/MiniGameController.h"
#include "game/activities/minigames/RapidTapPacer.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/input/InputController.h"
#include "game/screens/guidance/NavigationTutorialTarget.h"
#include "game/screens/hud/MiniGameBar.h"
#include "game/world/avatar/AnimationBehaviour.h"
#include "game/world/avatar/AnimationEvents.h"
#include "game/world/avatar/MovementBehaviour.h"
#include "game/world/avatar/Player.h"
#include "tests/game/activities/minigames/GymSpotFixture.h"

namespace {

using game::AnimationEvents;
using game::BarbellBehaviour;
using game::InputController;
using game::MiniGames;

class BarbellTest : public gymtest::GymSpotTest {
  protected:
    BarbellBehaviour& Barbell() const { return SpotOn<BarbellBehaviour>(4849); }
    engine::Transform& Bar() const { return Barbell()._barbell->GetTransform(); }
    // Being held is read from the bar's parent, not from its position: the pick-up hangs the bar
    // on the bone, and a stop gives it back to the spot.
    bool Held() const { return Bar().Parent() == Animations().HalterBone.Get(); }

    void StartRun() {
        // The dispatcher meets the spot's trigger and the start panel shows for it.
        PlaceAvatarOn(4849);
        // The step has to come between placing and clicking, because the start panel has no spot
        // to start until the dispatcher has met the trigger.
        Steps(1);
        ClickStart();
    }
    // The handlers a run may leave behind, counted over every listener of the four events.
    std::size_t Listeners() const {
        return InputController::Tapped().Count() + AnimationEvents::BarbellUpped().Count() +
               AnimationEvents::BarbellEnded().Count();
    }
};

TEST_F(BarbellTest, AStartStandsTheAvatarAtTheBarAndPicksItUpOnceBentOverIt) {
    // Read before the start, so that the comparison after the early tap would catch a bar moved by
    // the start itself.
    const engine::Vector3 rest = Bar().Position();
    StartRun();
    EXPECT_EQ(Dispatcher().CurrentMinigame(), MiniGames::Barbell);
    EXPECT_TRUE(Barbell().IsMiniGameActive());
    EXPECT_EQ(AvatarPosition(), Barbell()._playerPos->Position());
    EXPECT_NEAR(Avatar().GetTransform().EulerAngles().y, 180.0f, 1e-3f);
    EXPECT_FALSE(Movement().MovementEnabled());
    EXPECT_TRUE(Barbell()._vCam->Enabled());
    EXPECT_TRUE(BarShown());
    EXPECT_EQ(bar->TermKey, "Tutorial/lift");
    EXPECT_FALSE(Barbell()._barbell->GetComponent<engine::Collider>()->Enabled());

    // Until the avatar is bent over the bar, the bar stays and taps do nothing.
    Tap();
    EXPECT_EQ(Burned(), 0.0f);
    EXPECT_EQ(Bar().Position(), rest);
    // An assertion rather than an expectation, as the checks below mean nothing while the bar
    // still lies on the floor.
    ASSERT_TRUE(StepUntil([&] { return Held(); }, 1.0));
    EXPECT_TRUE(Animations().IsCurrentAnimation("Snatch"));
    EXPECT_EQ(Bar().Position(), Animations().HalterBone->Position());
}

// Rapid mode: taps quicker than the sink-back push the lift up; each burns 3 % of a lift, the top a whole
// lift, and the run ends when the lift's clip does. Slow taps let the lift sink back to its start.
TEST_F(BarbellTest, RapidModeTapAndBurnTable) {
    // The first row taps for 30 x 0.1 = 3 s, long enough to reach the top with taps to spare. The
    // second taps for 4 x 1.5 = 6 s, yet gains nothing, as the lift sinks back in the pause after
    // a tap.
    struct Row {
        const char* name;
        double interval;
        int taps;
        bool reachesTop;
    } rows[] = {
        {"taps every 0.1 s reach the top", 0.1, 30, true},
        {"taps every 1.5 s sink back each time", 1.5, 4, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The baseline of the burn moves up to the present total, or the second row would count
        // the first row's calories too.
        startCalorie = world.Calories->Calorie();
        StartRun();
        ASSERT_TRUE(StepUntil([&] { return Held(); }, 1.0));
        int burning = 0;
        bool topSeen = false;
        float highest = 0.0f;
        for (int i = 0; i < row.taps; ++i) {
            // Asked before the tap: a tap counts as burning if the lift is still in progress when
            // it lands. If the top comes in the wait after tap 12, that tap is counted and tap 13
            // is not.
            if (Barbell().MiniGameInProgress()) ++burning;
            Tap();
            RunFor(row.interval, kStep);
            if (!Barbell().MiniGameInProgress()) topSeen = true;
            highest = std::max(highest, Animations().GetCurrentAnimationNormalizedTime());
        }
        EXPECT_EQ(topSeen, row.reachesTop);
        if (row.reachesTop) {
            EXPECT_LT(burning, row.taps) << "taps after the top burn nothing";
            // With 12 burning taps this is 12 shares of 3 % plus one full lift. The share goes
            // through Whole before it is multiplied, so any rounding there happens per tap and not
            // on the sum.
            EXPECT_EQ(Burned(), burning * Whole(0.03f) + Whole(1.0f));
            ASSERT_TRUE(StepUntil([&] { return !Barbell().IsMiniGameActive(); }, 2.0));
        } else {
            EXPECT_EQ(burning, row.taps);
            EXPECT_EQ(Burned(), row.taps * Whole(0.03f));
            EXPECT_LT(highest, game::RapidTapPacer::FullAtNormalizedTime);
            // One more second without taps, so the last lift has time to sink all the way to
            // exactly 0.
            RunFor(1.0, kStep);
            EXPECT_EQ(Animations().GetCurrentAnimationNormalizedTime(), 0.0f) << "sunk back to the start";
            EXPECT_EQ(AvatarAnimator().GetFloat("Speed"), 0.0f) << "and resting there";
            // A lift that never reached the top has no clip end to finish the run, so the test
            // ends it to bring both rows to the same closing checks.
            Barbell().Stop();
        }
        EXPECT_FALSE(BarShown());
        EXPECT_FALSE(Held());
        EXPECT_TRUE(Movement().MovementEnabled());
        EXPECT_EQ(Dispatcher().ActiveMinigame(), &Barbell()) << "the start panel has the spot again";
        EXPECT_EQ(Dispatcher().CurrentMinigame(), MiniGames::Barbell);
        Steps(20);
    }
}

TEST_F(BarbellTest, SingleTapModeLiftsOncePerTapAndIgnoresTapsDuringALift) {
    // Set before the start, so the run that follows begins in single tap mode.
    SetRemote("isBarbellSingleTapSet", "True");
    StartRun();
    EXPECT_EQ(BarText(), "0/5");
    EXPECT_EQ(BarFill(), 0.0f);
    ASSERT_TRUE(StepUntil([&] { return Held(); }, 1.0));
    for (int lift = 1; lift <= 5; ++lift) {
        SCOPED_TRACE(lift);
        Tap();
        EXPECT_EQ(BarText(), std::to_string(lift) + "/5");
        EXPECT_FLOAT_EQ(BarFill(), lift / 5.0f);
        // A few steps into the lift, so that the second tap falls between its start and its end.
        Steps(5);
        Tap();  // during the lift: ignored
        EXPECT_EQ(Barbell().Set(), lift);
        // A whole lift burns at the top.
        ASSERT_TRUE(StepUntil([&] { return Burned() == lift * Whole(1.0f); }, 2.0));
        // The next tap counts only once the run listens for taps again. After the fifth lift
        // nobody listens any more, so the end of the run has to satisfy the wait as well.
        ASSERT_TRUE(StepUntil(
            [&] { return InputController::Tapped().Count() > 0 || !Barbell().IsMiniGameActive(); }, 2.0));
    }
    EXPECT_FALSE(Barbell().IsMiniGameActive());
    // Five full lifts and nothing on top: the 3 % per tap of rapid mode is not added here.
    EXPECT_EQ(Burned(), 5 * Whole(1.0f));

    // A new run counts from nothing again.
    StartRun();
    EXPECT_EQ(BarText(), "0/5");
    EXPECT_EQ(BarFill(), 0.0f);
}

// The exit button ends the run at once, wherever it is, and leaves nothing of it behind.
TEST_F(BarbellTest, StopPathsTable) {
    // Both modes are stopped at two moments: with the bar still on its way to the hands, and with
    // it already held and a lift begun.
    struct Row {
        const char* name;
        bool singleTap;
        bool afterPickUp;
        int taps;
    } rows[] = {
        {"rapid, during the pick-up", false, false, 0},
        {"rapid, mid-lift", false, true, 3},
        {"single tap, during the pick-up", true, false, 0},
        {"single tap, mid-lift", true, true, 1},
    };
    // Bar position and listener count are taken once, before the first run. If a row left
    // something behind, the comparison would fail in that row and not be hidden by a newer
    // baseline.
    const engine::Vector3 rest = Bar().Position();
    const std::size_t listeners = Listeners();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Written for both modes, because the setting stays as the previous row left it.
        SetRemote("isBarbellSingleTapSet", row.singleTap ? "True" : "False");
        StartRun();
        if (row.afterPickUp) {
            ASSERT_TRUE(StepUntil([&] { return Held(); }, 1.0));
        }
        for (int i = 0; i < row.taps; ++i) Tap();
        // Emptied right before the stop, so the list then holds what the stop alone reported.
        ended.clear();
        // The stop goes through the dispatcher, which has to stop the spot and also report the
        // activity as ended; calling the spot directly would not cover that second part.
        Dispatcher().StopCurrentMinigame();
        EXPECT_FALSE(Barbell().IsMiniGameActive());
        EXPECT_FALSE(Barbell().IsPickingUp());
        EXPECT_EQ(ended, std::vector<MiniGames>{MiniGames::Barbell}) << "the stop ends the current activity";
        EXPECT_EQ(Dispatcher().CurrentMinigame(), MiniGames::Barbell) << "and the start panel takes the spot";
        EXPECT_EQ(Dispatcher().ActiveMinigame(), &Barbell());
        EXPECT_EQ(Bar().Position(), rest);
        EXPECT_EQ(Bar().Parent(), &Barbell().GetTransform());
        EXPECT_TRUE(Barbell()._barbell->GetComponent<engine::Collider>()->Enabled());
        EXPECT_FALSE(BarShown());
        EXPECT_FALSE(Barbell()._vCam->Enabled());
        EXPECT_TRUE(Movement().MovementEnabled());
        EXPECT_FALSE(AvatarAnimator().GetBool("Snatch"));
        EXPECT_EQ(Listeners(), listeners);

        // Whatever the animator does next, the bar stays and taps burn nothing.
        const float burned = Burned();
        // Ten taps spread over 100 steps give a late pick-up or lift event time to arrive, which
        // would show as a burn or as a bar in the hand.
        for (int i = 0; i < 10; ++i) {
            Tap();
            Steps(10);
        }
        EXPECT_EQ(Burned(), burned);
        EXPECT_FALSE(Held());
    }
}

}  // namespace

namespace {

// The guide leads to the barbell and the gym mat; starting either completes its goal, once.
TEST_F(BarbellTest, AStartCompletesTheGuideGoalOfTheBarbellAndOfTheGymMat) {
    // The goal is a pointer to the spot's own reference, so one loop can plug a new target into
    // two unrelated behaviour types.
    struct Row {
        const char* name;
        game::BaseMiniGameBehaviour* spot;
        engine::Ref<game::NavigationTutorialTarget>* goal;
    } rows[] = {
        {"barbell", &Barbell(), &Barbell().NavigationTutorialTarget},
        {"gym mat", &SpotOn<game::GymCenterBehaviour>(4850),
         &SpotOn<game::GymCenterBehaviour>(4850).NavigationTutorialTarget},
    };
    std::vector<game::NavigationTutorialTarget*> completed;
    // The handler writes into the local list by reference, so the list must stay alive for as long
    // as goals are completed in the loop.
    game::NavigationTutorialTarget::TutorialCompleted().Subscribe(
        engine::Delegate<game::NavigationTutorialTarget*>::Wrap(
            [&](game::NavigationTutorialTarget* goal) { completed.push_back(goal); }));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto& goal = row.spot->Object().AddComponent<game::NavigationTutorialTarget>();
        *row.goal = &goal;
        completed.clear();
        ShowPanelFor(*row.spot);
        ClickStart();
        EXPECT_TRUE(goal.Completed);
        // Comparing the whole list checks three things at once: a goal was reported, it was the
        // right one, and it was reported a single time.
        EXPECT_EQ(completed, std::vector<game::NavigationTutorialTarget*>{&goal});
    }
}

}  // namespace
