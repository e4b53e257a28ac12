/*
 * Checks two small scooter helpers: a platform whose glow shrinks and grows on scooter events, and
 * a walking pad that raises a blocker for a ridden scooter. The platform tests raise static events
 * and let time run to observe the animation, then count handlers across disabling and enabling.
 * The pad tests call the trigger handlers directly with a collider on the avatar's body and vary
 * one condition at a time.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/core/flow/GameController.h"
#include "game/core/scooter/ScooterPlatformController.h"
#include "game/core/scooter/WalkingPadScooterBlocker.h"
#include "game/screens/cards/ScooterContainerElement.h"
#include "game/world/avatar/PlayerScooterBehaviour.h"
#include "game/world/avatar/ScooterBehaviour.h"
#include "tests/support/game/GameCoreFixture.h"

namespace {

using game::ScooterPlatformController;

class ScooterPlatformTest : public testsupport::game::GameCoreTest {
  protected:
    void SetUp() override {
        GameCoreTest::SetUp();
        vfx = &engine::SceneObject::Create("Glow");
        // A scale other than 1 shows that growing returns to the glow's own size and not to a
        // fixed one. It is set before the platform exists, so the platform can pick it up when it
        // starts.
        vfx->GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
        engine::SceneObject& stand = engine::SceneObject::Create("Stand");
        platform = &stand.AddComponent<ScooterPlatformController>();
        platform->PlatformVFX = engine::Ref<engine::SceneObject>(vfx);
        // Gives the platform a frame to start before a test raises an event.
        RunFrames(1);
    }
    // The scale is uniform here, so x stands for all three axes.
    float Scale() const { return vfx->GetTransform().LocalScale().x; }

    static engine::Event<>& reset() { return game::ScooterBehaviour::ScooterReset(); }
    static engine::Event<>& ride() { return game::ScooterContainerElement::RideButtonClicked(); }
    static engine::Event<>& rideOff() { return game::ScooterContainerElement::RideOffButtonClicked(); }
    static engine::Event<>& taken() { return game::ScooterContainerElement::ScooterTaken(); }
    engine::SceneObject* vfx = nullptr;
    ScooterPlatformController* platform = nullptr;
};

TEST_F(ScooterPlatformTest, TakingShrinksTheGlowAwayAndRidingOffOrTheResetGrowsItBack) {
    taken().Raise();
    RunFor(0.4);
    EXPECT_TRUE(vfx->ActiveSelf());
    // The glow must outlast the first 0.4 s and be hidden by 0.9 s: it is switched off at the end
    // of the shrink, not at its start.
    RunFor(0.5);
    EXPECT_FALSE(vfx->ActiveSelf());

    rideOff().Raise();
    // Checked before any time passes: growing activates the glow at once and begins from 0, so it
    // does not flash at full size.
    EXPECT_TRUE(vfx->ActiveSelf());
    EXPECT_EQ(Scale(), 0.0f);
    RunFor(0.9);
    EXPECT_FLOAT_EQ(Scale(), 2.0f);

    ride().Raise();
    RunFor(0.9);
    EXPECT_FALSE(vfx->ActiveSelf());
    reset().Raise();
    RunFor(0.9);
    EXPECT_TRUE(vfx->ActiveSelf());
    EXPECT_FLOAT_EQ(Scale(), 2.0f);
}

TEST_F(ScooterPlatformTest, AGrowStartedDuringAShrinkIsNotUndoneByIt) {
    taken().Raise();
    // Interrupts the shrink at 0.3 s. The 1.0 s after the reset runs past the moment the shrink
    // would have ended, so a leftover shrink would hide the glow or spoil its scale.
    RunFor(0.3);
    reset().Raise();
    RunFor(1.0);
    EXPECT_TRUE(vfx->ActiveSelf());
    EXPECT_FLOAT_EQ(Scale(), 2.0f);
}

TEST_F(ScooterPlatformTest, ReEnablingLeavesOneHandlerPerEventAndDisablingLeavesNone) {
    platform->Object().SetActive(false);
    // The events are static and outlive the platform, so a handler left behind would still be
    // called for a disabled object.
    EXPECT_EQ(taken().Count(), 0);
    EXPECT_EQ(reset().Count(), 0);
    platform->Object().SetActive(true);
    platform->Object().SetActive(false);
    platform->Object().SetActive(true);
    // One handler after a second enabling: a missed removal would leave two, and each event would
    // start two animations.
    EXPECT_EQ(reset().Count(), 1);
    EXPECT_EQ(ride().Count(), 1);
    EXPECT_EQ(rideOff().Count(), 1);
    EXPECT_EQ(taken().Count(), 1);
}

class WalkingPadBlockerTest : public testsupport::game::GameCoreTest {
  protected:
    void SetUp() override {
        GameCoreTest::SetUp();
        AddGameController().ScooterEnabled = true;
        blockerObject = &engine::SceneObject::Create("Blocker");
        blockerObject->SetActive(false);
        pad = &engine::SceneObject::Create("Pad").AddComponent<game::WalkingPadScooterBlocker>();
        pad->ScooterBlocker = engine::Ref<engine::SceneObject>(blockerObject);
        engine::SceneObject& avatar = engine::SceneObject::Create("Avatar");
        avatar.SetTag("Player");
        side = &avatar.AddComponent<game::PlayerScooterBehaviour>();
        scooter = &engine::SceneObject::Create("Scooter").AddComponent<game::ScooterBehaviour>();
        side->SetScooter(scooter);
        // The collider sits on a tagged child while the scooter behaviour sits on its parent, so
        // the pad has to find the behaviour from a collider whose object does not carry it.
        engine::SceneObject& body = engine::SceneObject::Create("Body", &avatar.GetTransform());
        body.SetTag("Player");
        collider = &body.AddComponent<engine::Collider>();
    }
    engine::SceneObject* blockerObject = nullptr;
    game::WalkingPadScooterBlocker* pad = nullptr;
    game::PlayerScooterBehaviour* side = nullptr;
    game::ScooterBehaviour* scooter = nullptr;
    engine::Collider* collider = nullptr;
};

TEST_F(WalkingPadBlockerTest, TheBlockerStandsExactlyWhileTheScooterIsRiddenOnThePad) {
    pad->OnTriggerEnter(*collider);
    EXPECT_FALSE(blockerObject->ActiveSelf());
    scooter->IsRiding = true;
    pad->OnTriggerEnter(*collider);
    EXPECT_TRUE(blockerObject->ActiveSelf());
    scooter->IsRiding = false;
    // Getting off while standing on the pad causes no new enter event, so the stay handler has to
    // lower the blocker.
    pad->OnTriggerStay(*collider);
    EXPECT_FALSE(blockerObject->ActiveSelf());
}

TEST_F(WalkingPadBlockerTest, NothingChangesWithoutTheSwitchAScooterOrThePlayerTag) {
    scooter->IsRiding = true;
    // The scooter is being ridden throughout, so each case below fails on its one missing
    // condition alone.
    game::GameController::Instance()->ScooterEnabled = false;
    pad->OnTriggerEnter(*collider);
    EXPECT_FALSE(blockerObject->ActiveSelf());

    game::GameController::Instance()->ScooterEnabled = true;
    engine::SceneObject& bare = engine::SceneObject::Create("BareAvatar");
    bare.SetTag("Player");
    bare.AddComponent<game::PlayerScooterBehaviour>();
    pad->OnTriggerEnter(bare.AddComponent<engine::Collider>());
    EXPECT_FALSE(blockerObject->ActiveSelf()) << "a scooter side that holds no scooter";

    // Everything else is back in order here: the switch is on and the scooter is ridden. Just the
    // tag is gone, and the stay handler must respect it as the enter handler does.
    collider->Object().SetTag("Untagged");
    pad->OnTriggerStay(*collider);
    EXPECT_FALSE(blockerObject->ActiveSelf());
}

}  // namespace
