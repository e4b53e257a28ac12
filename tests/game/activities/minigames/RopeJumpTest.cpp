/*
 * Plays the rope jump in a simulated gym world, moving time forward by hand and reading the
 * behaviour's state between steps. A run goes from the click on the start panel through the glide
 * of avatar and handles to the jumps, one tap each; it ends by itself after the fifth jump, or
 * earlier through Stop or the dispatcher. The tests that play a run first let 0.4 s pass, because
 * the rope appears only 0.3 s after the initialisation. Taps and animation events are reached
 * through static functions, so the handler counts compared here are not tied to one rope.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rendering/RopeActor.h"
#include "engine/rendering/RopeSolver.h"
#include "game/activities/minigames/MiniGameController.h"
#include "game/activities/minigames/RopeJumpBehaviour.h"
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
using game::InputController;
using game::MiniGames;
using game::RopeJumpBehaviour;

class RopeJumpTest : public gymtest::GymSpotTest {
  protected:
    RopeJumpBehaviour& Rope(int gridId = 4751) const { return SpotOn<RopeJumpBehaviour>(gridId); }
    // Reads the rope object's own active flag, so the answer does not depend on whether a parent
    // such as the plot's ground is hidden.
    static bool Shown(const RopeJumpBehaviour& rope) { return rope._rope->ActiveSelf(); }
    engine::Transform& Ground(int gridId) const {
        return world.Grids->Grids.Find(gridId)->GridGround->GetTransform();
    }
    // True needs the solver and its updater both on; one of them being off is enough for false.
    bool SolverOn(const RopeJumpBehaviour& rope) const {
        return rope._solver->Enabled() && rope._solverUpdater->Enabled();
    }
    // Leaves the avatar where it stands, which lets PositioningTable choose the offset and yaw a
    // run starts from.
    void StartOn(RopeJumpBehaviour& rope) {
        ShowPanelFor(rope);
        ClickStart();
    }
};

// A spot on a closed plot waits, out of the plot's hidden ground, until the plot is prepared; the rope
// shows 0.3 s after that, or after the game's initialisation when the plot is open at load.
TEST_F(RopeJumpTest, TheRopeShowsAFifthOfASecondAndABitAfterItsPlotIsReady) {
    RopeJumpBehaviour& open = Rope(4751);
    RopeJumpBehaviour& closed = Rope(4851);
    EXPECT_FALSE(Shown(open)) << "the fixture is 0.04 s past the initialisation";
    EXPECT_EQ(open.GetTransform().Parent(), &world.Grids->Grids.Find(4751)->GetTransform());
    // Together with the fixture's 0.04 s this makes about 0.34 s since the initialisation, just
    // past the 0.3 s mark.
    RunFor(0.3, kStep);
    EXPECT_TRUE(Shown(open));
    EXPECT_TRUE(open._solverObject->ActiveSelf());
    EXPECT_TRUE(open._miniGameCircle->ActiveSelf());
    EXPECT_EQ(open.GetTransform().Parent(), &Ground(4751));
    EXPECT_FALSE(SolverOn(open)) << "the simulation waits for a run";

    EXPECT_FALSE(Shown(closed));
    EXPECT_EQ(closed.GetTransform().Parent(), &world.Grids->Grids.Find(4851)->GetTransform());
    // The spot hangs on the plot itself and not on the hidden ground, so it is active and can
    // notice the opening.
    EXPECT_TRUE(closed.Object().ActiveInHierarchy());
    world.Grids->Grids.Find(4851)->OpenGrid();
    // The two waits bracket the 0.3 s delay: after 0.26 s the rope must still be hidden, after
    // 0.32 s it must show.
    RunFor(0.26, kStep);
    EXPECT_FALSE(Shown(closed));
    RunFor(0.06, kStep);
    EXPECT_TRUE(Shown(closed));
    EXPECT_EQ(closed.GetTransform().Parent(), &Ground(4851));
}

// The avatar glides to the stand point, turned to face -z, while the handles glide into its hands: every
// 0.02 s a tenth of the way, for 51 steps (0.02 summed in single precision reaches 1 at the 51st).
TEST_F(RopeJumpTest, PositioningTable) {
    struct Row {
        const char* name;
        Vector3 offset;
        float yaw;
    } rows[] = {
        {"two units aside, facing +z", {2.0f, 0.0f, 0.0f}, 0.0f},
        {"three units behind, facing +x", {0.0f, 0.0f, -3.0f}, 90.0f},
    };
    RunFor(0.4, kStep);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RopeJumpBehaviour& rope = Rope();
        const Vector3 stand = rope._startPos->Position();
        Avatar().GetTransform().SetPosition(stand + row.offset);
        Avatar().GetTransform().SetEulerAngles({0.0f, row.yaw, 0.0f});
        StartOn(rope);
        EXPECT_TRUE(rope.IsTakingPosition());
        EXPECT_TRUE(SolverOn(rope));
        EXPECT_EQ(Dispatcher().CurrentMinigame(), MiniGames::RopeJump);
        EXPECT_TRUE(AvatarAnimator().GetBool("RopeJumpStart"));
        EXPECT_FALSE(Movement().MovementEnabled());
        EXPECT_EQ(bar->TermKey, "Tutorial/skip");

        // Taken before the glide ends, so the later check of taps + 1 proves that the end of the
        // glide adds exactly one tap handler.
        const std::size_t taps = InputController::Tapped().Count();
        RunFor(1.0, kStep);
        EXPECT_TRUE(rope.IsTakingPosition()) << "50 steps are not yet the whole second";
        EXPECT_EQ(rope.PositionSteps(), 50);
        EXPECT_FALSE(BarShown());
        EXPECT_EQ(InputController::Tapped().Count(), taps) << "no taps while gliding";
        // Leaves time for two more steps of 0.02 s, yet the count must stop at 51, which shows
        // that the glide ends itself.
        RunFor(0.04, kStep);
        EXPECT_FALSE(rope.IsTakingPosition());
        EXPECT_EQ(rope.PositionSteps(), 51);
        // A tenth of the way left each step: a little over a hundredth of it after 51.
        EXPECT_LT(Vector3::Distance(AvatarPosition(), stand), row.offset.Magnitude() * 0.02f);
        // The tolerance is 2 % of the turn: 3.6 degrees for the row that starts at yaw 0 and 1.8
        // degrees for the one that starts at 90.
        EXPECT_NEAR(Avatar().GetTransform().EulerAngles().y, 180.0f, std::abs(180.0f - row.yaw) * 0.02f);
        EXPECT_EQ(rope._leftHandle->Parent(), Animations().LeftRopeBone.Get());
        EXPECT_EQ(rope._rightHandle->Parent(), Animations().RightRopeBone.Get());
        EXPECT_TRUE(BarShown());
        EXPECT_EQ(BarText(), "0/5");
        EXPECT_EQ(BarFill(), 0.0f);
        EXPECT_EQ(InputController::Tapped().Count(), taps + 1);
        // Both rows use the same rope and world, so the run has to end here before the next row
        // can start one.
        rope.Stop();
    }
}

TEST_F(RopeJumpTest, EachTapIsOneJumpEverySwingBurnsAndTheFifthEndsTheRun) {
    RunFor(0.4, kStep);
    RopeJumpBehaviour& rope = Rope();
    // Read before the start, because the handles then move to the hand bones; the end of the run
    // must bring this one back to the same place.
    const Vector3 leftRest = rope._leftHandle->Position();
    StartOn(rope);
    // The bar appears when the glide is over, which is also when the tap handler is added; a tap
    // before that would not start a jump.
    ASSERT_TRUE(StepUntil([&] { return BarShown(); }, 2.0));
    for (int jump = 1; jump <= 5; ++jump) {
        SCOPED_TRACE(jump);
        // Without this the list would grow by two forces a jump, and the checks on its size and
        // first two entries would not be about the current jump.
        rope._ropeBody->ClearForces();
        Tap();
        EXPECT_EQ(BarText(), std::to_string(jump) + "/5");
        EXPECT_FLOAT_EQ(BarFill(), jump / 5.0f);
        Steps(2);
        Tap();  // during the jump: ignored
        EXPECT_EQ(rope.Set(), jump);
        // The returning tap handler marks the end of jumps one to four. After the fifth no handler
        // returns, so the end of the run must stop the wait as well.
        ASSERT_TRUE(StepUntil(
            [&] { return InputController::Tapped().Count() > 0 || !rope.IsMiniGameActive(); }, 2.0));
        // The total runs on over the loop: after the third jump it is 3 * Whole(1.5f). A swing
        // caused by the ignored tap would show up as an extra amount.
        EXPECT_EQ(Burned(), jump * Whole(1.5f)) << "one swing a jump";
        const auto& forces = rope._ropeBody->Forces();
        ASSERT_EQ(forces.size(), 2u);
        EXPECT_EQ(forces[0].Force, (Vector3{0.0f, 0.0f, 50.0f}));
        EXPECT_EQ(forces[0].Mode, engine::ForceMode::Impulse);
        EXPECT_EQ(forces[1].Force, (Vector3{0.0f, -20.0f, 0.0f}));
        EXPECT_EQ(forces[1].Mode, engine::ForceMode::VelocityChange);
    }
    EXPECT_EQ(engine::Log::Count(engine::LogType::Info, "OnRopeJumpEnd"), 5u);
    EXPECT_FALSE(rope.IsMiniGameActive());
    EXPECT_EQ(ended, std::vector<MiniGames>{MiniGames::RopeJump}) << "raised at the end of the run";
    EXPECT_EQ(Dispatcher().CurrentMinigame(), MiniGames::RopeJump) << "and the start panel has it again";
    EXPECT_EQ(Dispatcher().ActiveMinigame(), &rope);
    EXPECT_EQ(rope._leftHandle->Parent(), &rope._rope->GetTransform());
    EXPECT_EQ(rope._leftHandle->Position(), leftRest);
    EXPECT_FALSE(BarShown());
    EXPECT_TRUE(Movement().MovementEnabled());
    EXPECT_FALSE(AvatarAnimator().GetBool("RopeJumpStart"));
    EXPECT_EQ(AnimationEvents::HandsDown().Count(), 0u);
    EXPECT_EQ(AnimationEvents::RopeJumpEnd().Count(), 0u);
}

// The simulation stays on for 5 s after a run; a run that starts within them keeps it on without a gap,
// and a stop while a switch-off is pending does not push it back.
TEST_F(RopeJumpTest, TheRopeSimulationRunsFromARunsStartUntilFiveSecondsAfterItsEnd) {
    RunFor(0.4, kStep);
    RopeJumpBehaviour& rope = Rope();
    StartOn(rope);
    EXPECT_TRUE(SolverOn(rope));
    rope.Stop();
    EXPECT_FALSE(rope.IsMiniGameActive());
    EXPECT_TRUE(rope.IsSolverSwitchOffPending());
    RunFor(3.0, kStep);
    EXPECT_TRUE(SolverOn(rope));

    StartOn(rope);  // within the 5 s
    EXPECT_FALSE(rope.IsSolverSwitchOffPending());
    // By now 6 s have passed since the first stop, so a switch-off left over from it would already
    // have turned the simulation off.
    RunFor(3.0, kStep);
    EXPECT_TRUE(SolverOn(rope)) << "no gap";
    rope.Stop();
    RunFor(2.0, kStep);
    rope.Stop();  // a second end while the first switch-off is pending
    // This ends 5.02 s after the first of the two stops but only 3.02 s after the second, so a
    // switch-off moved by the second stop would leave the simulation on.
    RunFor(3.02, kStep);
    EXPECT_FALSE(SolverOn(rope)) << "5 s after the first of the ends";
}

TEST_F(RopeJumpTest, TheExitButtonMidJumpEndsTheRunAndLeavesNoHandler) {
    RunFor(0.4, kStep);
    RopeJumpBehaviour& rope = Rope();
    // The sum before the run is the baseline: the stop must remove whatever the run and the jump
    // in progress have added to these three events.
    const std::size_t listeners = InputController::Tapped().Count() + AnimationEvents::HandsDown().Count() +
                                  AnimationEvents::RopeJumpEnd().Count();
    PlaceAvatarOn(4751);
    Steps(1);
    ClickStart();
    ASSERT_TRUE(StepUntil([&] { return BarShown(); }, 2.0));
    Tap();
    Steps(2);
    // Drops anything recorded so far, so the single entry expected below can only come from the
    // stop.
    ended.clear();
    Dispatcher().StopCurrentMinigame();
    EXPECT_FALSE(rope.IsMiniGameActive());
    EXPECT_EQ(ended, std::vector<MiniGames>{MiniGames::RopeJump});
    EXPECT_EQ(InputController::Tapped().Count() + AnimationEvents::HandsDown().Count() +
                  AnimationEvents::RopeJumpEnd().Count(),
              listeners);
    const float burned = Burned();
    // A full second plus another tap gives a leftover handler the chance to act; calories and jump
    // count must both stay as the stop left them.
    RunFor(1.0, kStep);
    Tap();
    EXPECT_EQ(Burned(), burned);
    EXPECT_EQ(rope.Set(), 1);
}

}  // namespace
