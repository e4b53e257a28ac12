/*
 * Checks how a finger drag moves and turns the avatar, counts walking distance and meets
 * obstacles, and how adverts, focus and other callers switch movement on and off. A typical test
 * puts the avatar on a plot, starts a drag, advances physics steps and reads back position,
 * animator values or distance. With empty meters and a drag of 10 pixels or more a step is 0.12
 * units long, and many expected numbers build on that. The finger being down and movement being on
 * are separate states, so several tests change one while the other stays.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ads/controller/ZanAdController.h"
#include "content/world/WorldLayers.h"
#include "engine/animation/Animator.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "foundation/device/InternetConnectionController.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/input/InputController.h"
#include "game/core/player/PlayerData.h"
#include "game/world/avatar/MovementBehaviour.h"
#include "game/world/avatar/Player.h"
#include "game/world/avatar/ScooterBehaviour.h"
#include "tests/support/game/world/AvatarWorld.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using Format = ZantraUtils::Models::AdFormat;
using ZantraAds::AdUserResult;
using ZantraAds::ZanAdController;

class MovementTest : public testsupport::game::AvatarWorldTest {
  protected:
    // Empty meters give the plain speed, with neither slowdown nor bonus. The connection is set
    // through a static call, so it is put back to online here in case an earlier test left it off.
    void SetUp() override {
        AvatarWorldTest::SetUp();
        LoadWorld();
        SetMeters(0.0f, 0.0f);
        ZantraUtils::InternetConnectionController::SetHasConnection(true);
    }

    // The calorie and energy meters filled to these shares of 1000.
    void SetMeters(float calorieFill, float energyFill) {
        // Capacities come before values, so that each fill is measured against 1000 and not
        // against a capacity set earlier.
        world.Calories->SetCalorieCapacity(1000);
        world.Calories->SetEnergyCapacity(1000);
        world.Calories->SetCalorie(1000.0f * calorieFill);
        world.Calories->SetEnergy(1000.0f * energyFill);
    }

    float Walked() const { return ::game::PlayerData::Instance().WalkingDistance(); }

    // The avatar's displacement over one more physics step.
    Vector3 OneStep() {
        const Vector3 before = AvatarPosition();
        Steps(1);
        return AvatarPosition() - before;
    }
};

TEST_F(MovementTest, DragLengthAndMetersSetTheStepAndTheWalkRate) {
    // The step is 0.12 times three factors. The drag counts by its squared length, capped at 100:
    // 5 pixels give 25 / 100, so 0.03. Calories take off up to 20 % in line with their fill: half
    // full gives 0.9, so 0.108. Energy adds up to 8 %, but only above half: 0.75 gives 1.04, so
    // 0.1248. Both full give 0.12 * 0.8 * 1.08 = 0.10368. The animator's speed follows the meters
    // but not the drag, so 5 pixels still give 1.2.
    struct Row {
        float drag;  // pixels, straight up the screen (the avatar's own facing)
        float calorieFill, energyFill;
        float step;   // world units per physics step
        float speed;  // the animator's "Speed"
    } rows[] = {
        {10.0f, 0.0f, 0.0f, 0.12f, 1.2f},
        {20.0f, 0.0f, 0.0f, 0.12f, 1.2f},    // the measure is capped
        {5.0f, 0.0f, 0.0f, 0.03f, 1.2f},     // 25 / 100 of full speed
        {10.0f, 1.0f, 0.0f, 0.096f, 0.96f},  // a full calorie meter: 20 % slower
        {10.0f, 0.5f, 0.0f, 0.108f, 1.08f},
        {10.0f, 0.0f, 0.5f, 0.12f, 1.2f},      // energy at half: no fitness bonus yet
        {10.0f, 0.0f, 1.0f, 0.1296f, 1.296f},  // a full energy meter: 8 % faster
        {10.0f, 0.0f, 0.75f, 0.1248f, 1.248f},
        {10.0f, 1.0f, 1.0f, 0.10368f, 1.0368f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("drag " + std::to_string(row.drag) + " calories " + std::to_string(row.calorieFill) +
                     " energy " + std::to_string(row.energyFill));
        PlaceAvatarOn(4749);
        SetMeters(row.calorieFill, row.energyFill);
        StartDrag({0.0f, row.drag});
        const Vector3 moved = OneStep();
        EXPECT_NEAR(moved.z, row.step, 1e-4f);
        EXPECT_NEAR(moved.x, 0.0f, 1e-5f);
        EXPECT_NEAR(AvatarAnimator().GetFloat("Speed"), row.speed, 1e-4f);
        EXPECT_TRUE(AvatarAnimator().GetBool("Running"));
        Release();
        Steps(1);
        EXPECT_FALSE(AvatarAnimator().GetBool("Running"));
    }
}

TEST_F(MovementTest, TheAvatarMovesAlongItsFacingThenTurnsTowardTheDrag) {
    PlaceAvatarOn(4749);
    StartDrag({10.0f, 0.0f});
    // The step of the turn still goes along +z; from then on the avatar walks +x.
    const Vector3 first = OneStep();
    // Moving before turning makes a change of direction take effect one step late; with the two
    // swapped, this 0.12 would be in x.
    EXPECT_NEAR(first.z, 0.12f, 1e-4f);
    EXPECT_NEAR(Avatar().GetTransform().Forward().x, 1.0f, 1e-4f);
    const Vector3 second = OneStep();
    EXPECT_NEAR(second.x, 0.12f, 1e-4f);
    EXPECT_NEAR(second.z, 0.0f, 1e-4f);
}

TEST_F(MovementTest, ADragShorterThanAPixelNeitherTurnsNorMovesButCountsDistance) {
    PlaceAvatarOn(4749);
    StartDrag({0.5f, 0.0f});
    const float before = Walked();
    // By the squared rule half a pixel would still give 0.25 / 100 of 0.12, a creep of 0.0003
    // units, so a lower limit has to cut it off. Distance goes by the finger being down, not by
    // the ground covered, and grows all the same.
    const Vector3 moved = OneStep();
    EXPECT_EQ(moved, (Vector3{}));
    EXPECT_NEAR(Avatar().GetTransform().Forward().z, 1.0f, 1e-5f);
    EXPECT_FALSE(AvatarAnimator().GetBool("Running"));
    EXPECT_NEAR(Walked() - before, 0.02f, 1e-6f);
}

TEST_F(MovementTest, WalkingDistanceGrowsOnlyWithAFingerDownMovementOnAndOnline) {
    struct Row {
        const char* name;
        bool online, enabled, riding;
        float perStep;
    } rows[] = {
        {"walking", true, true, false, 0.02f},
        {"on the scooter", true, true, true, 0.06f},
        {"offline", false, true, false, 0.0f},
        {"movement off", true, false, false, 0.0f},
    };
    // One scooter serves all rows, and its riding flag alone tells walking from riding. Distance
    // is a fixed amount per step, so ten steps add 0.2 on foot and 0.6 on the scooter.
    auto& scooter = GiveScooter();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PlaceAvatarOn(4749);
        ZantraUtils::InternetConnectionController::SetHasConnection(row.online);
        scooter.IsRiding = row.riding;
        StartDrag({0.0f, 10.0f});
        // Movement goes off after the drag has begun, so the finger is still down and the switch
        // alone explains the missing distance.
        if (!row.enabled) Movement().SetMovementEnabled(false);
        const float before = Walked();
        Steps(10);
        EXPECT_NEAR(Walked() - before, 10 * row.perStep, 1e-4f);
        Movement().SetMovementEnabled(true);
        Release();
        Steps(1);
        const float released = Walked();
        Steps(10);
        EXPECT_EQ(Walked(), released) << "no finger down";
    }
}

TEST_F(MovementTest, AReleaseWhileMovementIsOffEndsTheDragSoNoDistanceGrowsAfterwards) {
    PlaceAvatarOn(4749);
    StartDrag({0.0f, 10.0f});
    Movement().Deinitialize();
    // The release has to be noticed although movement is off. Otherwise the drag would still count
    // as held when Initialize switches movement back on, and distance would grow with no finger
    // down.
    Release();
    Steps(1);
    Movement().Initialize();
    const float before = Walked();
    Steps(20);
    EXPECT_EQ(Walked(), before);
    EXPECT_FALSE(Movement().IsPlayerRunning);
}

TEST_F(MovementTest, AWallAheadStopsTheAvatarWhileWalkingDistanceStillCounts) {
    // 4751 is closed, so the east wall of 4750 stands at x = 505 (its face at 504.9).
    PlaceAvatarOn(4750, {4.0f, 0.0f, 0.0f});
    // A step goes along the current facing, so the avatar is turned to the wall beforehand;
    // otherwise the first step would still follow the old direction.
    Avatar().GetTransform().SetRotation(engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
    StartDrag({10.0f, 0.0f});
    Steps(10);
    const Vector3 stopped = AvatarPosition();
    // From x = 504 ten free steps of 0.12 would reach 505.2, beyond the wall. The upper bound of
    // 504.82 allows for a clearance of 0.2 before the face plus one step that began just outside
    // it.
    EXPECT_GT(stopped.x, 504.6f);
    EXPECT_LT(stopped.x, 504.9f - 0.2f + 0.12f);
    const float before = Walked();
    Steps(20);
    EXPECT_EQ(AvatarPosition(), stopped);
    EXPECT_NEAR(Walked() - before, 20 * 0.02f, 1e-4f);
}

TEST_F(MovementTest, SlidingAlongAWallOrPastItsEndNeverTakesTheAvatarThroughIt) {
    // The avatar has no physical body, so only the obstacle test keeps it out of walls: a drag that runs
    // almost along the east wall of 4750 (x = 505, its face at 504.9; 4751 closed), towards it and past
    // its corner, or with a trigger reaching over it, must leave the avatar on the plot. A ray that starts
    // on the wall's face does not see the wall: the ray alone let the avatar into it and through.
    struct Row {
        const char* name;
        float fromWall;
        Vector2 drag;
        bool triggerOverTheWall;
    } rows[] = {{"almost along the wall", 0.3f, {1.0f, 10.0f}, false},
                {"almost along the wall, starting against it", 0.001f, {1.0f, 10.0f}, false},
                {"towards the corner, starting against the wall", 0.001f, {3.0f, 10.0f}, false},
                {"with a trigger over the wall", 0.3f, {2.0f, 10.0f}, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The plot's centre is at x = 500, so this puts the avatar fromWall short of the face at
        // 504.9. A drag of (1, 10) drifts about 0.012 units sideways per step and would close a
        // gap of 0.3 in some 25 steps, well within the 200 below.
        PlaceAvatarOn(4750, {4.9f - row.fromWall, 0.0f, -4.0f});
        Avatar().GetTransform().SetRotation(engine::Quaternion::Identity());
        engine::SceneObject* trigger = nullptr;
        if (row.triggerOverTheWall) {
            trigger = &engine::SceneObject::Create("Reach");
            // The box reaches from x = 504 to 506, so the avatar at 504.6 starts inside the
            // trigger and the wall's face lies inside it too. The trigger must not hide the wall
            // from the obstacle test.
            trigger->GetTransform().SetPosition({505.0f, 1.5f, AvatarPosition().z});
            auto& box = trigger->AddComponent<engine::BoxCollider>();
            box.IsTrigger = true;
            box.Size = {2.0f, 3.0f, 20.0f};
        }
        StartDrag(row.drag);
        // The largest x of the whole run is kept, because a look at the end alone would miss an
        // avatar that crossed the wall and came back.
        float furthest = 0.0f;
        for (int i = 0; i < 200; ++i) {
            Steps(1);
            furthest = std::max(furthest, AvatarPosition().x);
        }
        EXPECT_LT(furthest, 504.9f);
        Release();
        if (trigger) engine::SceneObject::Destroy(*trigger);
        Steps(1);
    }
}

TEST_F(MovementTest, TriggersAndLayersThatDoNotMeetThePlayerDoNotBlock) {
    struct Row {
        const char* name;
        bool trigger;
        bool ignoredLayer;
    } rows[] = {{"a trigger", true, false}, {"a layer the player passes through", false, true}};
    engine::Layers::SetLayerName(20, "Ghost");
    engine::Physics::IgnoreLayerCollision(20, content::WorldLayers::Player);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PlaceAvatarOn(4749);
        engine::SceneObject& thing = engine::SceneObject::Create("Thing");
        // The box fills the stretch from 0.4 to 0.6 units ahead and is 2 wide, so the avatar
        // cannot pass beside it. Ten steps of 0.12 cover 1.2 units, and a gain above 1.0 therefore
        // means it went through.
        thing.GetTransform().SetPosition(AvatarPosition() + Vector3{0.0f, 0.0f, 0.5f});
        if (row.ignoredLayer) thing.SetLayer(20);
        auto& box = thing.AddComponent<engine::BoxCollider>();
        box.IsTrigger = row.trigger;
        box.Size = {2.0f, 2.0f, 0.2f};
        StartDrag({0.0f, 10.0f});
        const Vector3 before = AvatarPosition();
        Steps(10);
        EXPECT_GT(AvatarPosition().z - before.z, 1.0f);
        Release();
        engine::SceneObject::Destroy(thing);
        Steps(1);
    }
}

TEST_F(MovementTest, PressesNeverPileUpHoldSubscriptionsAndNothingStaysSubscribedOnceDisabled) {
    auto& holds = ::game::InputController::PressContinues();
    // Other listeners may hold subscriptions as well, so later counts are compared with this
    // number and not with zero.
    const std::size_t others = holds.Count();
    // Presses are tracked even while movement is off. If a release in this state left its
    // subscription behind, the three presses would pile up and the fourth would find others + 4.
    Movement().Deinitialize();
    for (int i = 0; i < 3; ++i) {
        Press(kCentre);
        Steps(1);
        Release();
        Steps(1);
    }
    Press(kCentre);
    Steps(1);
    EXPECT_EQ(holds.Count(), others + 1);
    Release();
    Steps(1);
    EXPECT_EQ(holds.Count(), others);

    // These counts include the movement behaviour's own subscriptions, hence the minus one once it
    // is disabled. The press that follows opens a hold subscription too, and disabling must drop
    // it, since the behaviour no longer hears a release.
    const std::size_t presses = ::game::InputController::PressOccured().Count();
    const std::size_t releases = ::game::InputController::PressCancelled().Count();
    const std::size_t starts = ZanAdController::AdStarted().Count();
    const std::size_t finishes = ZanAdController::AdFinished().Count();
    Press(kCentre);
    Steps(1);
    Movement().SetEnabled(false);
    EXPECT_EQ(holds.Count(), others);
    EXPECT_EQ(::game::InputController::PressOccured().Count(), presses - 1);
    EXPECT_EQ(::game::InputController::PressCancelled().Count(), releases - 1);
    EXPECT_EQ(ZanAdController::AdStarted().Count(), starts - 1);
    EXPECT_EQ(ZanAdController::AdFinished().Count(), finishes - 1);
    Movement().SetEnabled(true);
    EXPECT_EQ(::game::InputController::PressOccured().Count(), presses);
}

TEST_F(MovementTest, EveryAdvertStartSwitchesMovementOffAndEveryAdvertEndOrRegainedFocusOn) {
    int initialized = 0;
    ::game::MovementBehaviour::Initialized().Subscribe(engine::Delegate<>::Wrap([&] { ++initialized; }));
    // The rows run in order on one avatar, each from the state the row before left. The loss of
    // focus comes last, while movement is on, so it can be seen to change nothing.
    struct Row {
        const char* name;
        std::function<void()> act;
        bool enabled;
        int initializedRaised;
    } rows[] = {
        {"an interstitial starts", [] { ZanAdController::AdStarted().Raise(Format::Interstitial); }, false,
         0},
        {"it ends", [] { ZanAdController::AdFinished().Raise(Format::Interstitial, AdUserResult::Watched); },
         true, 1},
        {"a rewarded video starts", [] { ZanAdController::AdStarted().Raise(Format::RewardedVideo); }, false,
         0},
        {"it is aborted",
         [] { ZanAdController::AdFinished().Raise(Format::RewardedVideo, AdUserResult::Aborted); }, true, 1},
        {"an activity switches movement off", [this] { Movement().Deinitialize(); }, false, 0},
        // Any advert's end switches movement back on, whoever had switched it off.
        {"an unrelated advert fails",
         [] { ZanAdController::AdFinished().Raise(Format::Interstitial, AdUserResult::Error); }, true, 1},
        {"an activity switches movement off again", [this] { Movement().Deinitialize(); }, false, 0},
        {"focus comes back", [this] { Movement().OnApplicationFocus(true); }, true, 1},
        {"focus goes", [this] { Movement().OnApplicationFocus(false); }, true, 0},
    };
    PlaceAvatarOn(4749);
    StartDrag({0.0f, 10.0f});
    Steps(1);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const int before = initialized;
        row.act();
        EXPECT_EQ(Movement().MovementEnabled(), row.enabled);
        EXPECT_EQ(initialized - before, row.initializedRaised);
        // The rest is for rows that switch movement off. The finger is still down there, so an
        // unchanged position after two steps shows that the switch itself stops the avatar.
        if (row.enabled) continue;
        EXPECT_FALSE(Movement().IsPlayerRunning);
        EXPECT_FALSE(AvatarAnimator().GetBool("Running"));
        const Vector3 at = AvatarPosition();
        Steps(2);
        EXPECT_EQ(AvatarPosition(), at);
    }
    // The finger stayed down: with movement on again the drag steers on from where it began.
    Steps(2);
    EXPECT_TRUE(Movement().IsPlayerRunning);
}

TEST_F(MovementTest, APendingSpeedEffectIsTakenOnceAtTheNextStepEvenStandingStill) {
    Avatar().ActiveSpecialEffects.Add(::game::SpecialEffects::Speed, 1.5f);
    // The effect turns a speed of 10 into 15. Its entry is removed as it is taken; if it stayed,
    // the next step would multiply again, to 22.5. A drag step then covers 0.12 * 1.5 = 0.18.
    Steps(1);
    EXPECT_FALSE(Avatar().ActiveSpecialEffects.ContainsKey(::game::SpecialEffects::Speed));
    EXPECT_FLOAT_EQ(Movement().MovementSpeed, 15.0f);
    Steps(3);
    EXPECT_FLOAT_EQ(Movement().MovementSpeed, 15.0f);
    PlaceAvatarOn(4749);
    StartDrag({0.0f, 10.0f});
    EXPECT_NEAR(OneStep().z, 0.18f, 1e-4f);
}

TEST_F(MovementTest, MoveToPosRunsThereFacingThePointAndCallsBack) {
    PlaceAvatarOn(4749);
    const Vector3 target = AvatarPosition() + Vector3{3.0f, 0.0f, 0.0f};
    int ended = 0;
    // The turn and the run pose are set within this call, before a step passes. At the far end the
    // callback comes first and the pose ends after it, so code in the callback still sees a
    // running avatar.
    Movement().MoveToPos(target, 0.5f, [&] {
        ++ended;
        EXPECT_TRUE(AvatarAnimator().GetBool("Running"));
    });
    EXPECT_NEAR(Avatar().GetTransform().Forward().x, 1.0f, 1e-4f);
    EXPECT_TRUE(AvatarAnimator().GetBool("Running"));
    Steps(30);
    EXPECT_EQ(ended, 1);
    EXPECT_NEAR(AvatarPosition().x, target.x, 1e-3f);
    EXPECT_FALSE(AvatarAnimator().GetBool("Running"));
}

}  // namespace
