#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "ads/ui/RewardedButtonBehaviour.h"
#include "content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Pointer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/activities/farms/FarmBehaviour.h"
#include "game/core/config/GameConfig.h"
#include "game/core/flow/GameController.h"
#include "game/core/plots/GridController.h"
#include "game/screens/guidance/NavigationController.h"
#include "game/screens/guidance/NavigationTutorialTarget.h"
#include "game/screens/hud/MiniGameStartUIElement.h"
#include "game/screens/hud/RageModeUIElement.h"
#include "game/world/avatar/Player.h"
#include "game/world/avatar/RageModeBehaviour.h"
#include "platform/network/Reachability.h"
#include "tests/support/EngineFixture.h"

namespace {

// The shipped content booted as the application boots it, with the device offline: the backend's gate
// opens on the defaults and the main scene starts up behind its crossfade. 60 frames and 50 fixed steps a
// second.
class MainSceneGuidanceTest : public testsupport::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Time::SetFixedDeltaTime(0.02f);
        platform::DefaultReachability::Instance().Script(platform::NetworkReachability::None);
        content::RegisterContent();
        engine::Engine::Boot(content::BootScene);
        // Start-up, the level object under the crossfade and the screen clearing again.
        RunFor(3.0);
    }

    bool FramesUntil(const std::function<bool()>& done, double seconds) {
        for (double t = 0.0; t < seconds; t += kFrame) {
            if (done()) return true;
            RunFrames(1);
        }
        return done();
    }

    // A touch on the screen point: press, release, and the click the interface takes for it.
    void Tap(engine::Vector2 at) {
        engine::Pointer::Press(at);
        RunFrames(1);
        engine::Pointer::Release(at);
        engine::EventSystem::Click(at);
        RunFrames(1);
    }

    static game::Player& Avatar() { return *game::GameController::Instance()->Player(); }
    static engine::Vector3 Flat(engine::Vector3 v) { return {v.x, 0.0f, v.z}; }
};

TEST_F(MainSceneGuidanceTest, AfterStartUpTheArrowPointsTowardsTheFirstGoal) {
    game::NavigationController* guide = game::NavigationController::Instance();
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->IsEnabled());
    const game::NavigationTutorialTarget* goal = game::NavigationTutorialTarget::ActiveTutorialTarget();
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->Order, 0);
    EXPECT_EQ(goal->NavigationTutorialType, game::NavigationTutorialType::Grid);

    engine::SceneObject* arrow = engine::SceneObject::Find("NavigationArrow");
    ASSERT_NE(arrow, nullptr);
    ASSERT_TRUE(arrow->ActiveSelf());
    // Beside the avatar, turned towards the goal (the route's next plot lies on the same line).
    const engine::Vector3 toGoal = Flat(goal->GetTargetPosition() - Avatar().GetTransform().Position());
    const engine::Vector3 facing = Flat(arrow->GetTransform().Forward());
    EXPECT_GT(engine::Vector3::Dot(facing.Normalized(), toGoal.Normalized()), 0.95f);
    EXPECT_LT(Flat(arrow->GetTransform().Position() - Avatar().GetTransform().Position()).Magnitude(), 1.5f);
}

TEST_F(MainSceneGuidanceTest, TappingTheFarmsRewardedStartBringsTheCrownAndTheRageCountdown) {
    // A farm plot bought, and the avatar walks onto its bed.
    auto* grids = engine::SceneObject::FindObjectOfType<game::GridController>();
    ASSERT_NE(grids, nullptr);
    grids->OpenGrid(4855);
    RunFor(0.5);
    engine::SceneObject* plot = engine::SceneObject::Find("Grid_4855");
    ASSERT_NE(plot, nullptr);
    auto* farm = plot->GetComponentInChildren<game::FarmBehaviour>(true);
    ASSERT_NE(farm, nullptr);
    Avatar().GetTransform().SetPosition(farm->GetTransform().Position() + game::GameConfig::PlayerOffset);

    auto* panel = engine::SceneObject::FindObjectOfType<game::MiniGameStartUIElement>();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(FramesUntil([panel] { return panel->_container->ActiveInHierarchy(); }, 1.0));
    game::RageModeBehaviour& rage = *Avatar().RageModeBehaviour;
    engine::SceneObject& crown = *rage._crown;
    game::RageModeUIElement& countdown = *rage._uiElement;
    EXPECT_FALSE(crown.ActiveSelf());

    const engine::Vector3 button = panel->_rewardedButtonBehaviour->GetTransform().Position();
    Tap({button.x, button.y});
    // The crown at once, the countdown once the rage pose has played.
    EXPECT_TRUE(crown.ActiveSelf());
    EXPECT_TRUE(rage.IsRageModeAnimationActive());
    EXPECT_FALSE(countdown.Object().ActiveInHierarchy());
    ASSERT_TRUE(FramesUntil([&] { return countdown.Object().ActiveInHierarchy(); }, 4.0));
    EXPECT_TRUE(rage.IsRageContinues());
    EXPECT_EQ(countdown._text->GetText(), "01:00");
    RunFor(1.1);
    EXPECT_EQ(countdown._text->GetText(), "00:59");
}

}  // namespace
