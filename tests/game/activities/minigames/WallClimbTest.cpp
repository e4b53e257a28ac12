#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/activities/minigames/MiniGameController.h"
#include "game/activities/minigames/WallClimbBehaviour.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/input/InputController.h"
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
using game::WallClimbBehaviour;

class WallClimbTest : public gymtest::GymSpotTest {
  protected:
    WallClimbBehaviour& Wall() const { return SpotOn<WallClimbBehaviour>(4750); }
    engine::Transform& Model() const { return AvatarAnimator().GetTransform(); }
    float AnimatorSpeed() const { return AvatarAnimator().GetFloat("Speed"); }

    void StartClimb() {
        PlaceAvatarOn(4750, {0.0f, 0.0f, -1.2f});
        Steps(1);
        ClickStart();
    }
};

// Taps add half the top speed and the speed falls by a tenth every 0.1 s, counted from the start; the stored
// speed stays within [0, 1] while the animation plays the tap's value up to 1.5 until the next decay. Each
// wait ends on the frame of its last decay, so a decay a frame late shows as a tenth too much.
TEST_F(WallClimbTest, SpeedTable) {
    StartClimb();
    struct Row {
        const char* name;
        int taps;
        double wait;
        float stored;
        float animation;
    } rows[] = {
        {"at the start", 0, 0.0, 0.0f, 0.0f},       {"a tap", 1, 0.0, 0.5f, 0.5f},
        {"four decays later", 0, 0.4, 0.1f, 0.1f},  {"a fifth", 0, 0.1, 0.0f, 0.0f},
        {"three quick taps", 3, 0.0, 1.0f, 1.5f},   {"one decay later", 0, 0.1, 0.9f, 0.9f},
        {"eight decays later", 0, 0.8, 0.1f, 0.1f}, {"a ninth", 0, 0.1, 0.0f, 0.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (int i = 0; i < row.taps; ++i) Tap();
        RunFor(row.wait, kStep);
        EXPECT_NEAR(Wall().Speed(), row.stored, 1e-5f);
        EXPECT_NEAR(AnimatorSpeed(), row.animation, 1e-5f);
    }
}

// Calories burn every 0.1 s by the speed: half the climb's amount per second at full speed, none at rest.
TEST_F(WallClimbTest, BurnTable) {
    StartClimb();
    RunFor(1.1, kStep);  // at the foot of the wall
    struct Row {
        const char* name;
        int taps;
        float burned;
    } rows[] = {
        {"standing still for a second", 0, 0.0f},
        // 0.4, 0.3, 0.2 and 0.1 of top speed at the four ticks that follow, each burning its whole calories.
        {"one tap, then a second", 1,
         Whole(0.05f * 0.4f) + Whole(0.05f * 0.3f) + Whole(0.05f * 0.2f) + Whole(0.05f * 0.1f)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        startCalorie = world.Calories->Calorie();
        const float height = Model().Position().y;
        for (int i = 0; i < row.taps; ++i) Tap();
        RunFor(1.0, kStep);
        EXPECT_EQ(Burned(), row.burned);
        if (row.taps == 0) {
            EXPECT_EQ(Model().Position().y, height) << "no climbing without taps";
        }
    }
}

// The model leaves the avatar, which waits at the landing point, and glides to the foot of the wall: every
// 0.02 s 8 % of the way, for 51 steps.
TEST_F(WallClimbTest, ThePositioningGlidesTheModelToTheFootOfTheWall) {
    const Vector3 rest = Model().LocalPosition();
    StartClimb();
    WallClimbBehaviour& wall = Wall();
    EXPECT_EQ(Model().Parent(), nullptr);
    EXPECT_EQ(AvatarPosition(), wall._endPos->Position());
    EXPECT_EQ(Dispatcher().CurrentMinigame(), MiniGames::WallClimb);
    EXPECT_TRUE(AvatarAnimator().GetBool("Climb"));
    EXPECT_TRUE(AvatarAnimator().ApplyRootMotion());
    EXPECT_TRUE(wall._vCam->Enabled());
    EXPECT_FALSE(Movement().MovementEnabled());
    EXPECT_TRUE(BarShown());
    EXPECT_FALSE(ExitShown()) << "a climb cannot be abandoned";
    EXPECT_EQ(bar->TermKey, "Tutorial/climb");
    EXPECT_EQ(wall.ModelLocalPosition(), rest);

    const float from = Vector3::Distance(Model().Position(), wall._startPos->Position());
    RunFor(1.0, kStep);
    EXPECT_EQ(wall.PositionSteps(), 50);
    RunFor(0.1, kStep);
    EXPECT_EQ(wall.PositionSteps(), 51);
    // 0.92^51 of the way is left: under 2 %.
    EXPECT_LT(Vector3::Distance(Model().Position(), wall._startPos->Position()), from * 0.02f);
}

TEST_F(WallClimbTest, KeptTappingTheModelClimbsOverJumpsDownAndLandsBeyondTheWall) {
    StartClimb();
    WallClimbBehaviour& wall = Wall();
    const Vector3 rest = wall.ModelLocalPosition();
    float lastFill = 0.0f;
    bool fillInRange = true;
    bool exitHidden = true;
    const bool topped = StepUntil(
        [&] {
            Tap();
            fillInRange = fillInRange && BarFill() >= 0.0f && BarFill() <= 1.0f;
            exitHidden = exitHidden && !ExitShown();
            lastFill = BarFill();
            return !wall.GameInProgress();
        },
        15.0);
    ASSERT_TRUE(topped);
    EXPECT_TRUE(fillInRange);
    EXPECT_TRUE(exitHidden);
    EXPECT_EQ(lastFill, 1.0f);
    EXPECT_GE(Model().Position().y, wall._topPos->Position().y);
    EXPECT_FALSE(AvatarAnimator().GetBool("Climb"));
    const float speed = wall.Speed();
    Tap();
    EXPECT_LE(wall.Speed(), speed) << "taps over the top add nothing";

    ASSERT_TRUE(StepUntil([&] { return Model().Parent() == &Avatar().GetTransform(); }, 2.0)) << "going down";
    EXPECT_EQ(Avatar().GetTransform().GetChild(0), &Model());
    ASSERT_TRUE(StepUntil([&] { return !wall.IsMiniGameActive(); }, 3.0)) << "landed";
    EXPECT_EQ(ended, std::vector<MiniGames>{MiniGames::WallClimb});
    EXPECT_EQ(Dispatcher().CurrentMinigame(), MiniGames::None);
    EXPECT_FALSE(AvatarAnimator().ApplyRootMotion());
    EXPECT_TRUE(Movement().MovementEnabled());
    EXPECT_FALSE(BarShown());
    EXPECT_TRUE(ExitShown()) << "back for the next activity";
    EXPECT_FALSE(wall._vCam->Enabled());
    RunFor(0.5, kStep);
    EXPECT_EQ(Model().LocalPosition(), rest);
    EXPECT_EQ(Model().LocalRotation(), engine::Quaternion::Identity());
    EXPECT_EQ(AvatarPosition(), wall._endPos->Position());
    EXPECT_EQ(ended.size(), 1u);
    EXPECT_EQ(InputController::Tapped().Count() + AnimationEvents::GoingDown().Count() +
                  AnimationEvents::JumpedDown().Count(),
              0u);
}

}  // namespace
