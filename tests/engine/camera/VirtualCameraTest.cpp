/*
 * Checks which virtual camera is live and how the brain on the main camera follows it. Cameras
 * compete by priority and then by how recently they were enabled, and the winner can be asked for
 * without running a frame. The brain acts once a frame: it takes over the live camera's pose and
 * raises an event when the live camera differs from the one it had. Tests therefore change cameras
 * first, run a frame, and then read the main camera's transform.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Camera.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Vector3;
using engine::VirtualCamera;

// Builds the cameras and the main camera the tests need, and turns the live camera into a name
// that can be compared.
class VirtualCameraTest : public testsupport::EngineTest {
  protected:
    // The priority is set before the camera is switched on or off. Enabled cameras join the
    // contest in the order they are made, so that order matters between equals.
    VirtualCamera& Make(const std::string& name, int priority, bool enabled = true) {
        engine::SceneObject& o = engine::SceneObject::Create(name);
        auto& cam = o.AddComponent<VirtualCamera>();
        cam.SetPriority(priority);
        cam.SetEnabled(enabled);
        return cam;
    }
    // The brain shares its object with the tagged engine camera, so the brain's transform is the
    // main camera's.
    engine::CameraBrain& MainCamera() {
        engine::SceneObject& o = engine::SceneObject::Create("Main Camera");
        o.SetTag(engine::Camera::kMainCameraTag);
        o.AddComponent<engine::Camera>();
        return o.AddComponent<engine::CameraBrain>();
    }
    // No live camera is a valid answer and reads as "none".
    static std::string LiveName() {
        VirtualCamera* live = VirtualCamera::Live();
        return live ? live->Object().Name() : "none";
    }
};

TEST_F(VirtualCameraTest, TheLiveCameraIsTheHighestPriorityThenTheMostRecentlyEnabled) {
    // All four start switched off, so that only the steps below decide the order of enabling.
    std::map<std::string, VirtualCamera*> cams;
    for (auto [name, priority] :
         std::vector<std::pair<std::string, int>>{{"Player", 10}, {"Rage", 10}, {"Coin", 20}, {"Barn", 10}})
        cams[name] = &Make(name, priority, false);

    // One change and the live camera expected right after it. The steps build on each other, so
    // moving or dropping one changes what the later ones should give.
    struct Step {
        const char* what;
        std::string camera;
        bool enable;
        std::string live;
    };
    const std::vector<Step> steps = {
        {"the first one on", "Player", true, "Player"},
        {"an equal one on later wins", "Rage", true, "Rage"},
        {"a higher one wins whenever it came", "Coin", true, "Coin"},
        {"an equal one on after the higher one still loses", "Barn", true, "Coin"},
        {"the higher one off: the latest of the rest", "Coin", false, "Barn"},
        {"the latest off: the one before it", "Barn", false, "Rage"},
        {"an earlier one off changes nothing", "Player", false, "Rage"},
        {"re-enabling moves it to the front of its equals", "Player", true, "Player"},
        {"it goes off again", "Player", false, "Rage"},
        {"the last one off", "Rage", false, "none"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        cams[s.camera]->SetEnabled(s.enable);
        EXPECT_EQ(LiveName(), s.live);
    }

    // An inactive object counts as off; a priority change counts at once.
    cams["Player"]->SetEnabled(true);
    cams["Barn"]->SetEnabled(true);
    cams["Barn"]->Object().SetActive(false);
    // Barn was enabled after Player and would win at equal priority 10; with its object inactive
    // it drops out and Player is next.
    EXPECT_EQ(LiveName(), "Player");
    cams["Barn"]->Object().SetActive(true);
    EXPECT_EQ(LiveName(), "Barn");
    // 11 beats 10 even though Barn was enabled more recently.
    cams["Player"]->SetPriority(11);
    EXPECT_EQ(LiveName(), "Player");
    EXPECT_TRUE(cams["Player"]->IsLive());
}

TEST_F(VirtualCameraTest, TheMainCameraTakesTheLivePoseAndReportsEachSwitchAsABlend) {
    engine::CameraBrain& brain = MainCamera();
    brain.DefaultBlend = 0.5f;
    std::vector<std::pair<std::string, std::string>> switches;
    auto name = [](VirtualCamera* c) { return c ? c->Object().Name() : std::string("none"); };
    // The event passes the new camera first and the old one second, and either can be null. The
    // lambda refers to the local list and naming helper, which live as long as the test body.
    brain.CameraActivated().Subscribe(engine::Delegate<VirtualCamera*, VirtualCamera*>::Wrap(
        &brain,
        [&](VirtualCamera* to, VirtualCamera* from) { switches.emplace_back(name(to), name(from)); }));

    engine::SceneObject& avatar = engine::SceneObject::Create("Avatar");
    avatar.GetTransform().SetPosition({3, 0, 4});
    VirtualCamera& player = Make("Player", 10);
    player.SetFollow(&avatar.GetTransform());
    player.SetLookAt(&avatar.GetTransform());
    player.FollowOffset = {0, 5, -5};
    // The avatar at (3, 0, 4) plus the offset (0, 5, -5) puts the camera at (3, 5, -1), from where
    // the avatar lies in the direction (0, -5, 5).
    RunFrames(1);
    const engine::Transform& main = brain.GetTransform();
    EXPECT_EQ(main.Position(), (Vector3{3, 5, -1}));
    EXPECT_NEAR(Vector3::Angle(main.Forward(), Vector3{0, -5, 5}), 0.0f, 0.01f);
    EXPECT_FALSE(brain.IsBlending());  // the first camera cuts in

    // The avatar moves: the main camera is where the live camera puts itself, in the same frame.
    avatar.GetTransform().SetPosition({10, 0, 10});
    RunFrames(1);
    EXPECT_EQ(main.Position(), (Vector3{10, 5, 5}));

    VirtualCamera& closeUp = Make("CloseUp", 20);
    closeUp.GetTransform().SetPositionAndRotation({1, 2, 3}, engine::Quaternion::Euler(0, 90, 0));
    RunFrames(1);
    EXPECT_EQ(main.Position(), (Vector3{1, 2, 3}));  // cut at once, not interpolated
    EXPECT_EQ(brain.ActiveVirtualCamera(), &closeUp);
    EXPECT_TRUE(brain.IsBlending());
    EXPECT_EQ(brain.ActiveBlend().From.Get(), &player);
    // Slightly longer than the 0.5 s set as DefaultBlend. The blend only marks the time since the
    // switch; the pose was already taken over in the first frame.
    RunFor(0.55);
    EXPECT_FALSE(brain.IsBlending());

    closeUp.SetEnabled(false);
    RunFrames(1);
    closeUp.SetEnabled(true);
    // The brain compares once per frame, and Player is live at both ends of this one, so going on
    // and off in between leaves no entry in the list.
    closeUp.SetEnabled(false);  // within one frame: no switch at all
    RunFrames(1);
    player.SetEnabled(false);
    RunFrames(1);
    // With no camera live the main camera stays where it was.
    EXPECT_EQ(main.Position(), (Vector3{10, 5, 5}));
    EXPECT_EQ(switches,
              (std::vector<std::pair<std::string, std::string>>{
                  {"Player", "none"}, {"CloseUp", "Player"}, {"Player", "CloseUp"}, {"none", "Player"}}));
}

TEST_F(VirtualCameraTest, ADetachedCameraKeepsItsWorldPoseAndStillDrives) {
    engine::CameraBrain& brain = MainCamera();
    engine::SceneObject& barn = engine::SceneObject::Create("Barn");
    barn.GetTransform().SetPositionAndRotation({20, 0, 0}, engine::Quaternion::Euler(0, 45, 0));
    barn.GetTransform().SetLocalScale({2, 2, 2});
    VirtualCamera& cam = Make("BarnCam", 10);
    // Passing false keeps the local pose and not the world pose, so the camera now sits relative
    // to the barn. With the barn's scale of 2, the local position (0, 3, -4) becomes an offset of
    // (0, 6, -8) before the barn's turn and place are applied.
    cam.GetTransform().SetParent(&barn.GetTransform(), false);
    cam.GetTransform().SetLocalPosition({0, 3, -4});
    const Vector3 worldPos = cam.GetTransform().Position();
    const engine::Quaternion worldRot = cam.GetTransform().Rotation();

    // Without the second argument the world pose is kept, so the local values must be worked out
    // anew to take in the barn's place, turn and scale.
    cam.GetTransform().SetParent(nullptr);
    EXPECT_EQ(cam.GetTransform().Parent(), nullptr);
    EXPECT_NEAR((cam.GetTransform().Position() - worldPos).Magnitude(), 0.0f, 1e-4f);
    EXPECT_NEAR(engine::Quaternion::Angle(cam.GetTransform().Rotation(), worldRot), 0.0f, 0.01f);
    barn.GetTransform().SetPosition({0, 0, 0});  // the building moving no longer takes the camera along
    RunFrames(1);
    EXPECT_NEAR((brain.GetTransform().Position() - worldPos).Magnitude(), 0.0f, 1e-4f);
}

}  // namespace
