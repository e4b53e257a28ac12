#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/core/finish/EndGameCameraTriggers.h"
#include "tests/support/game/finish/RecordingFinishWorld.h"
#include "tests/support/game/plots/PlotScene.h"

namespace {

using testsupport::game::RecordingFinishWorld;

class EndGameCameraTriggersTest : public testsupport::game::PlotTest {};

TEST_F(EndGameCameraTriggersTest, TheZoneSwitchesCamerasAndRestsTwoSecondsAfterTheAvatarLeaves) {
    auto& world = engine::SceneObject::Create("World").AddComponent<RecordingFinishWorld>();
    engine::SceneObject& zoneObject = engine::SceneObject::Create("Zone");
    auto& collider = zoneObject.AddComponent<engine::Collider>();
    collider.IsTrigger = true;
    auto& zone = zoneObject.AddComponent<game::EndGameZoneCamTriggerBehaviour>();
    zone.Collider = collider;
    zone.World = engine::Ref<game::IFinishWorld>(&world);
    RunFrames(1);

    zone.OnTriggerEnter(OtherCollider());
    zone.OnTriggerEnter(PlayerCollider());
    zone.OnTriggerExit(PlayerCollider());
    EXPECT_EQ(*world.Log, (std::vector<std::string>{"SpaceCamOn", "SpaceCamOff"}));
    EXPECT_FALSE(collider.Enabled());
    RunFor(1.9);
    EXPECT_FALSE(collider.Enabled());
    RunFor(0.2);
    EXPECT_TRUE(collider.Enabled());
}

TEST_F(EndGameCameraTriggersTest, TheEndCameraIsLiveOnlyWhileATaggedPlayerIsInside) {
    engine::SceneObject& cameraObject = engine::SceneObject::Create("EndCam");
    auto& camera = cameraObject.AddComponent<RecordingFinishWorld>();
    auto& trigger =
        engine::SceneObject::Create("EndCamTrigger").AddComponent<game::PlayerEndGameCameraTrigger>();
    trigger.Camera = engine::Ref<engine::Behaviour>(&camera);
    RunFrames(1);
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
