/*
 * Checks two triggers that change cameras at the end of the game. The zone behaviour swaps the
 * player and end cameras held by the game controller, then switches its own collider off for a
 * while after the avatar leaves. The other trigger turns a single camera on and off and tells the
 * player by tag. Both are driven by calling their enter and exit handlers directly, with no
 * physics contact involved.
 */
#include <gtest/gtest.h>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/core/finish/EndGameCameraTriggers.h"
#include "game/core/flow/GameController.h"
#include "tests/support/game/plots/PlotScene.h"

namespace {

class EndGameCameraTriggersTest : public testsupport::game::PlotTest {};

TEST_F(EndGameCameraTriggersTest, TheZoneSwitchesCamerasAndRestsTwoSecondsAfterTheAvatarLeaves) {
    auto& playerCam = engine::SceneObject::Create("PlayerCam").AddComponent<engine::VirtualCamera>();
    auto& endCam = engine::SceneObject::Create("EndGameCam").AddComponent<engine::VirtualCamera>();
    // Starts from the state of normal play, with the player camera live, so that both halves of
    // the swap show.
    endCam.SetEnabled(false);
    gameController->SetPlayerCam(&playerCam);
    gameController->SetEndGameCam(&endCam);
    int playerCamBack = 0;
    game::GameController::OnPlayerCamEnabled().Subscribe(
        engine::Delegate<>::Wrap(&playerCam, [&playerCamBack] { ++playerCamBack; }));
    engine::SceneObject& zoneObject = engine::SceneObject::Create("Zone");
    auto& collider = zoneObject.AddComponent<engine::Collider>();
    collider.IsTrigger = true;
    auto& zone = zoneObject.AddComponent<game::EndGameZoneCamTriggerBehaviour>();
    zone.Collider = collider;
    RunFrames(1);

    // A collider that is not the player's must leave the cameras alone.
    zone.OnTriggerEnter(OtherCollider());
    EXPECT_TRUE(playerCam.Enabled());
    zone.OnTriggerEnter(PlayerCollider());
    EXPECT_TRUE(endCam.Enabled());
    EXPECT_FALSE(playerCam.Enabled());
    zone.OnTriggerExit(PlayerCollider());
    EXPECT_FALSE(endCam.Enabled());
    EXPECT_TRUE(playerCam.Enabled());
    EXPECT_EQ(playerCamBack, 1);
    EXPECT_FALSE(collider.Enabled());
    // 1.9 s and then 2.1 s in total bracket the two second rest from both sides.
    RunFor(1.9);
    EXPECT_FALSE(collider.Enabled());
    RunFor(0.2);
    EXPECT_TRUE(collider.Enabled());
}

TEST_F(EndGameCameraTriggersTest, TheEndCameraIsLiveOnlyWhileATaggedPlayerIsInside) {
    engine::SceneObject& cameraObject = engine::SceneObject::Create("EndCam");
    auto& camera = cameraObject.AddComponent<engine::VirtualCamera>();
    auto& trigger =
        engine::SceneObject::Create("EndCamTrigger").AddComponent<game::PlayerEndGameCameraTrigger>();
    trigger.Camera = &camera;
    RunFrames(1);
    // The camera was enabled when created, so the trigger itself has switched it off by the first
    // frame.
    EXPECT_FALSE(camera.Enabled());

    engine::Collider& player = PlayerCollider();
    trigger.OnTriggerEnter(player);
    EXPECT_FALSE(camera.Enabled()) << "the layer alone does not count; the tag does";
    player.Object().SetTag("Player");
    trigger.OnTriggerEnter(player);
    EXPECT_TRUE(camera.Enabled());
    trigger.OnTriggerExit(player);
    EXPECT_FALSE(camera.Enabled());
}

}  // namespace
