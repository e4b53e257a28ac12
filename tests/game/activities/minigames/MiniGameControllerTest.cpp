/*
 * Drives the dispatcher with trigger contacts and checks which activity becomes current, which
 * events go out and in what order. Most tests call its enter, stay and exit handlers directly with
 * a tagged collider; one pad test walks the avatar in with a finger drag. The base fixture writes
 * the events into one text log, so order can be compared, and tests clear it between phases. The
 * pad and bag fixtures add a meter to burn from. Pickups lock further coins for two seconds, so
 * tests with several coins let time pass between them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rendering/Material.h"
#include "foundation/navigation/PanelManager.h"
#include "game/activities/minigames/BarbellBehaviour.h"
#include "game/activities/minigames/CandyTreeBehaviour.h"
#include "game/activities/minigames/GymCenterBehaviour.h"
#include "game/activities/minigames/MiniGameController.h"
#include "game/activities/minigames/RopeJumpBehaviour.h"
#include "game/activities/minigames/WallClimbBehaviour.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/flow/GameController.h"
#include "game/core/player/PlayerData.h"
#include "game/screens/hud/InGamePanel.h"
#include "game/world/avatar/AnimationEvents.h"
#include "game/world/avatar/MovementBehaviour.h"
#include "game/world/avatar/Player.h"
#include "game/world/avatar/ScooterBehaviour.h"
#include "game/world/feedback/RandomCoinBehaviour.h"
#include "tests/support/game/world/AvatarWorld.h"

namespace {

using engine::Vector3;
using game::MiniGameController;
using game::MiniGames;

// Turns the dispatcher's events into lines of one log. Plain events appear under a short name,
// while a shown panel adds the spot's reason and an ended activity the number of its kind, as in
// "Show Barbell" and "Ended 8".
class MiniGameControllerTest : public testsupport::game::AvatarWorldTest {
  protected:
    void SetUp() override {
        AvatarWorldTest::SetUp();
        // Loaded before the subscriptions, so nothing raised while loading reaches the log.
        LoadWorld();
        Record(MiniGameController::HideMiniGameStartUI(), "Hide");
        Record(MiniGameController::ResetMiniGameStartUI(), "Reset");
        Record(MiniGameController::RandomCoinCollectStarted(), "CoinStarted");
        Record(MiniGameController::RandomCoinCollectEnded(), "CoinEnded");
        MiniGameController::ShowMiniGameStartUI().Subscribe(engine::Delegate<game::IMiniGame*>::Wrap(
            [this](game::IMiniGame* shown) { log.push_back("Show " + shown->RewardedReason()); }));
        MiniGameController::MiniGameEnded().Subscribe(engine::Delegate<MiniGames>::Wrap(
            [this](MiniGames kind) { log.push_back("Ended " + std::to_string(static_cast<int>(kind))); }));
    }

    void Record(engine::Event<>& event, std::string name) {
        // The name is captured by value because the handler outlives this call.
        event.Subscribe(engine::Delegate<>::Wrap([this, name] { log.push_back(name); }));
    }

    // A collider with the tag, its spot component (if any) on it or on its parent.
    template <class Spot = void>
    engine::Collider& TaggedSpot(const std::string& tag, bool onParent = false, Spot** spot = nullptr) {
        engine::SceneObject& parent = engine::SceneObject::Create(tag + "Spot");
        // The tag and the collider sit on a child, so the spot component can be placed either
        // beside them or one level up.
        engine::SceneObject& trigger = engine::SceneObject::Create(tag, &parent.GetTransform());
        trigger.SetTag(tag);
        auto& collider = trigger.AddComponent<engine::SphereCollider>();
        collider.IsTrigger = true;
        // With the default void there is no component to add, and the branch is not even
        // instantiated.
        if constexpr (!std::is_void_v<Spot>) {
            Spot& s = (onParent ? parent : trigger).template AddComponent<Spot>();
            if (spot) *spot = &s;
        }
        return collider;
    }

    std::vector<std::string> log;
};

// The pad and the bag become current on contact. The gym spots and the tree only ask for the start
// panel, so the current activity stays None. The tree and the gym mat are looked up on the
// trigger's parent, the barbell on the trigger itself; with the component in the other place
// nothing is shown, yet leaving still hides the panel.
TEST_F(MiniGameControllerTest, EachTagStartsItsActivityAndLeavingEndsIt) {
    struct Row {
        const char* name;
        // A factory rather than a collider, so each spot is created only when its row runs.
        std::function<engine::Collider&()> make;
        std::vector<std::string> onEnter;
        MiniGames current;
        std::vector<std::string> onExit;
    } rows[] = {
        {"walking pad",
         [&]() -> engine::Collider& { return TaggedSpot("WalkingPad"); },
         {},
         MiniGames::WalkingPad,
         {"Ended 1"}},
        {"candy tree on the parent",
         [&]() -> engine::Collider& { return TaggedSpot<game::CandyTreeBehaviour>("CandyTree", true); },
         {"Show CandyTree"},
         MiniGames::None,
         {"Hide"}},
        {"candy tree on the trigger itself",
         [&]() -> engine::Collider& { return TaggedSpot<game::CandyTreeBehaviour>("CandyTree", false); },
         {},
         MiniGames::None,
         {"Hide"}},
        {"boxing bag",
         [&]() -> engine::Collider& { return TaggedSpot("Boxing"); },
         {},
         MiniGames::Boxing,
         {"Ended 2"}},
        {"barbell",
         [&]() -> engine::Collider& { return TaggedSpot<game::BarbellBehaviour>("Barbell"); },
         {"Show Barbell"},
         MiniGames::None,
         {"Hide"}},
        {"barbell on the parent",
         [&]() -> engine::Collider& { return TaggedSpot<game::BarbellBehaviour>("Barbell", true); },
         {},
         MiniGames::None,
         {"Hide"}},
        {"rope jump",
         [&]() -> engine::Collider& { return TaggedSpot<game::RopeJumpBehaviour>("RopeJump"); },
         {"Show RopeJump"},
         MiniGames::None,
         {"Hide"}},
        {"gym mat on the parent",
         [&]() -> engine::Collider& { return TaggedSpot<game::GymCenterBehaviour>("GymCenter", true); },
         {"Show GymCenter"},
         MiniGames::None,
         {"Hide"}},
        {"climbing wall",
         [&]() -> engine::Collider& { return TaggedSpot<game::WallClimbBehaviour>("WallClimb"); },
         {"Show WallClimb"},
         MiniGames::None,
         {"Hide"}},
        {"coin",
         [&]() -> engine::Collider& { return TaggedSpot<game::RandomCoinBehaviour>("Coin"); },
         {"Hide", "CoinStarted"},
         MiniGames::RandomCoin,
         {}},
        {"coin without its component",
         [&]() -> engine::Collider& { return TaggedSpot("Coin"); },
         {},
         MiniGames::None,
         {}},
        {"untagged", [&]() -> engine::Collider& { return TaggedSpot("Untagged"); }, {}, MiniGames::None, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine::Collider& spot = row.make();
        log.clear();
        Dispatcher().OnTriggerEnter(spot);
        EXPECT_EQ(log, row.onEnter);
        EXPECT_EQ(Dispatcher().CurrentMinigame(), row.current);
        log.clear();
        Dispatcher().OnTriggerExit(spot);
        EXPECT_EQ(log, row.onExit);
        // Leaving a coin's trigger does not end the pickup, so the row finishes it by hand: first
        // the popup's result, then the current activity.
        if (row.current == MiniGames::RandomCoin) {
            Dispatcher().OnMultiplyCompleted(true);
            Dispatcher().SetCurrentMinigame(MiniGames::None);
        }
        EXPECT_EQ(Dispatcher().CurrentMinigame(), MiniGames::None);
        // Outlasts the two-second pickup lock. Without it the coin lacking its component would be
        // ignored because of the lock, and its row would prove nothing.
        RunFor(2.5);
    }
}

TEST_F(MiniGameControllerTest, TheCurrentActivityAnnouncesItsEndBeforeItIsCleared) {
    MiniGames seen = MiniGames::None;
    // The handler asks the dispatcher itself, so seen stays None if the activity is cleared before
    // the event is raised.
    MiniGameController::MiniGameEnded().Subscribe(
        engine::Delegate<MiniGames>::Wrap([&](MiniGames) { seen = Dispatcher().CurrentMinigame(); }));
    Dispatcher().SetCurrentMinigame(MiniGames::Barbell);
    EXPECT_TRUE(log.empty()) << "only None announces";
    Dispatcher().SetCurrentMinigame(MiniGames::None);
    EXPECT_EQ(log, std::vector<std::string>{"Ended 8"});
    EXPECT_EQ(seen, MiniGames::Barbell);
}

TEST_F(MiniGameControllerTest, NoActivityStartsWhileTheInGamePanelIsMissing) {
    engine::SceneObject::Destroy(world.Screens.InGame->Object());
    // A frame passes so that the panel is really gone at the contact below.
    Steps(1);
    game::BarbellBehaviour* barbell = nullptr;
    engine::Collider& spot = TaggedSpot<game::BarbellBehaviour>("Barbell", false, &barbell);
    Dispatcher().OnTriggerEnter(spot);
    EXPECT_TRUE(log.empty());
    Dispatcher().OnTriggerExit(spot);
    // Only the entry is under test here, so whatever the exit logged is dropped.
    log.clear();

    // A panel bound again is found at the next contact.
    engine::SceneObject& view = engine::SceneObject::Create("InGamePanel");
    auto& panel = view.AddComponent<game::InGamePanel>();
    // The name still belongs to the destroyed panel, so its definition goes before the new one is
    // added.
    world.Screens.Panels->Definitions().Remove("InGamePanel");
    world.Screens.Panels->AddDefinition("InGamePanel", &panel);
    Dispatcher().OnTriggerEnter(spot);
    EXPECT_EQ(log, std::vector<std::string>{"Show Barbell"});
}

TEST_F(MiniGameControllerTest, TheExitButtonStopsTheRunningGymSpotOrTree) {
    // The gym mat's stop gets the avatar up first; its run ends once the get-up clip has (its own tests).
    struct Row {
        const char* tag;
        bool onParent;
        // Whether the run is already over when the stop call returns. The gym mat and the climbing
        // wall are still active at that point.
        bool stops;
    } rows[] = {
        {"Barbell", false, true},  {"GymCenter", true, false},  {"CandyTree", true, true},
        {"RopeJump", false, true}, {"WallClimb", false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tag);
        engine::SceneObject& parent = engine::SceneObject::Create("Spot");
        engine::SceneObject& trigger = engine::SceneObject::Create(row.tag, &parent.GetTransform());
        trigger.SetTag(row.tag);
        auto& collider = trigger.AddComponent<engine::SphereCollider>();
        // The component goes where the dispatcher looks for that tag, otherwise the contact would
        // not find the spot.
        engine::SceneObject& host = row.onParent ? parent : trigger;
        game::BaseMiniGameBehaviour* spot = nullptr;
        const std::string tag = row.tag;
        if (tag == "Barbell") spot = &host.AddComponent<game::BarbellBehaviour>();
        if (tag == "GymCenter") spot = &host.AddComponent<game::GymCenterBehaviour>();
        if (tag == "CandyTree") spot = &host.AddComponent<game::CandyTreeBehaviour>();
        if (tag == "RopeJump") spot = &host.AddComponent<game::RopeJumpBehaviour>();
        if (tag == "WallClimb") spot = &host.AddComponent<game::WallClimbBehaviour>();
        Dispatcher().OnTriggerEnter(collider);
        // The contact only asks for the panel. Attaching is the panel's part and is done by hand,
        // so that the stop call has a spot to act on.
        spot->OnMiniGameStartUIActiveStateChanged(true);
        spot->StartMiniGame();
        // Counted before the stop, so that one handler more shows the mat now waiting for its
        // get-up clip.
        const std::size_t getUpHandlers = game::AnimationEvents::SportEndAnimationEnded().Count();
        Dispatcher().StopCurrentMinigame();
        EXPECT_EQ(spot->IsMiniGameActive(), !row.stops);
        if (tag == "GymCenter") {
            EXPECT_EQ(game::AnimationEvents::SportEndAnimationEnded().Count(), getUpHandlers + 1);
        }
        // Ends the run for the rows where the stop did not, so no active spot is carried into the
        // next row.
        spot->EndMiniGame();
        spot->OnMiniGameStartUIActiveStateChanged(false);
        Dispatcher().OnTriggerExit(collider);
    }
    // The bag has no spot attached to the dispatcher, so the stop call finds nothing to end and
    // the activity stays current.
    Dispatcher().SetCurrentMinigame(MiniGames::Boxing);
    Dispatcher().StopCurrentMinigame();
    EXPECT_EQ(Dispatcher().CurrentMinigame(), MiniGames::Boxing) << "nothing to stop";
}

// ---- walking pad

class WalkingPadTest : public MiniGameControllerTest {
  protected:
    void SetUp() override {
        MiniGameControllerTest::SetUp();
        // With a base of 4 and ticks of 0.2 s, a tick at the starting rate burns 0.2 * 4 = 0.8
        // calories.
        ReceiveServerSettings(engine::Json{{"joggingCalorieBase", "4"}});
        // A full meter and burns below one calorie: the meter stays put and each burn's fatness step
        // equals the amount burnt.
        world.Calories->SetCalorieCapacity(1000);
        world.Calories->SetCalorie(1000.0f);
        // A burn arrives as a negative step; the sign is turned so that burns holds positive
        // amounts.
        world.Calories->FattnessChanged().Subscribe(engine::Delegate<float, game::ICalorieSource*>::Wrap(
            [this](float step, game::ICalorieSource*) { burns.push_back(-step); }));
    }

    // Frames of 1/16 s: each wait of the pad's 0.2 s interval ends after four of them, far from any
    // rounding edge, so every Tick holds exactly one tick of the routine.
    void Tick() { RunFrames(4, 0.0625); }
    void EnterPad(engine::Collider& pad) { Dispatcher().OnTriggerEnter(pad); }

    std::vector<float> burns;
};

TEST_F(WalkingPadTest, EveryTickFacingTheBeltBurnsAndTheRateGrowsOnceFacingAddsUpPastThreeSeconds) {
    engine::Collider& pad = TaggedSpot("WalkingPad");
    EnterPad(pad);
    EXPECT_TRUE(Dispatcher().isFacingForward) << "set on entry";
    EXPECT_TRUE(AvatarAnimator().GetBool("Sprint"));
    struct Row {
        int tick;
        bool facing;
        float burnt;  // 0: nothing burnt this tick
    };
    // The expected amounts are worked out first, with the same rule as the routine: burn at the
    // present rate, then add the facing time, then perhaps raise the rate.
    std::vector<Row> rows;
    float rate = 4.0f;
    float facingTime = 0.0f;
    for (int tick = 1; tick <= 20; ++tick) {
        // Five ticks running along the belt in the middle change nothing, not even the facing time.
        const bool facing = tick < 6 || tick > 10;
        rows.push_back({tick, facing, facing ? 0.2f * rate : 0.0f});
        if (!facing) continue;
        facingTime += 0.2f;
        // Keep this a running float sum. Fifteen additions of 0.2f round to slightly more than 3,
        // while 15 * 0.2f gives exactly 3 and would raise the rate one facing tick later.
        if (facingTime > 3.0f) rate *= 1.02f;
    }
    for (const Row& row : rows) {
        SCOPED_TRACE("tick " + std::to_string(row.tick));
        // Set by hand before each tick, since the avatar is not really running on this pad.
        Dispatcher().isFacingForward = row.facing;
        burns.clear();
        Tick();
        if (row.burnt == 0.0f) {
            EXPECT_TRUE(burns.empty());
        } else {
            ASSERT_EQ(burns.size(), 1u);
            EXPECT_NEAR(burns[0], row.burnt, 1e-4f);
        }
    }
    // The 15th facing tick (the 20th here) is the first after more than 3 s facing: it still burns at the
    // base rate and raises the rate for the next one.
    EXPECT_NEAR(rows[19].burnt, 0.8f, 1e-6f);
    burns.clear();
    // The 21st tick is the first at the raised rate: 0.8 * 1.02 = 0.816.
    Tick();
    EXPECT_NEAR(burns.at(0), 0.8f * 1.02f, 1e-5f);

    log.clear();
    Dispatcher().OnTriggerExit(pad);
    EXPECT_EQ(log, std::vector<std::string>{"Ended 1"});
    EXPECT_FALSE(AvatarAnimator().GetBool("Sprint"));
    burns.clear();
    Tick();
    EXPECT_TRUE(burns.empty()) << "the routine stopped with the exit";

    // A new entry begins again at the base rate.
    EnterPad(pad);
    Tick();
    // Back at 0.8 and not 0.816, so neither the raised rate nor the facing time survives the exit.
    EXPECT_NEAR(burns.at(0), 0.8f, 1e-6f);
}

TEST_F(WalkingPadTest, RunningAgainstTheBeltFacesItRunningAlongDoesNotAndStandingRidesIt) {
    // The pad of 4849 runs along +x; the avatar enters it walking north.
    PlaceAvatarOn(4849, {0.0f, 0.0f, -1.5f});
    StartDrag({0.0f, 10.0f});
    // Walks until the trigger contact makes the pad current, for at most 30 frames; the assertion
    // after it catches a walk that never arrives.
    for (int i = 0; i < 30 && Dispatcher().CurrentMinigame() != MiniGames::WalkingPad; ++i) Steps(1);
    ASSERT_EQ(Dispatcher().CurrentMinigame(), MiniGames::WalkingPad);
    // The comma operator runs two frames first and then reads the flag, so the check sees the
    // facing after the avatar has moved on the pad.
    EXPECT_FALSE((Steps(2), Dispatcher().isFacingForward)) << "running north, across the belt";

    MoveFinger({kCentre.x - 10.0f, kCentre.y});  // west, against the belt
    Steps(3);
    EXPECT_TRUE(Dispatcher().isFacingForward);
    MoveFinger({kCentre.x + 10.0f, kCentre.y});  // east, with it
    Steps(3);
    EXPECT_FALSE(Dispatcher().isFacingForward);

    Release();
    // Two frames let the avatar come to rest, so that the distance measured next is the belt's
    // alone.
    Steps(2);
    const Vector3 standing = AvatarPosition();
    Steps(2);
    // Two steps at 0.1 each along +x give 0.2.
    EXPECT_NEAR(AvatarPosition().x - standing.x, 0.2f, 1e-4f) << "carried 0.1 per step";
    EXPECT_FALSE(Dispatcher().isFacingForward) << "standing keeps the last facing";
}

TEST_F(WalkingPadTest, APadEnteredOnTheScooterBurnsNothingAndItsExitEndsNothing) {
    auto& scooter = GiveScooter();
    scooter.IsRiding = true;
    // An unrelated current activity serves as a marker: it would be replaced if the entry counted,
    // and ended if the exit did.
    Dispatcher().SetCurrentMinigame(MiniGames::Barbell);
    engine::Collider& pad = TaggedSpot("WalkingPad");
    Dispatcher().OnTriggerEnter(pad);
    EXPECT_EQ(Dispatcher().CurrentMinigame(), MiniGames::Barbell);
    scooter.IsRiding = false;  // dismounting inside does not start the pad
    Tick();
    Tick();
    EXPECT_TRUE(burns.empty());
    Dispatcher().OnTriggerExit(pad);
    EXPECT_TRUE(log.empty()) << "no MiniGameEnded";
    EXPECT_EQ(Dispatcher().CurrentMinigame(), MiniGames::Barbell);
}

// ---- boxing bag

class BoxingTest : public MiniGameControllerTest {
  protected:
    void SetUp() override {
        MiniGameControllerTest::SetUp();
        world.Calories->SetCalorieCapacity(1000);
        world.Calories->SetCalorie(1000.0f);
        engine::SceneObject& root = engine::SceneObject::Create("Bag");
        // The bag stands two units along +x, so the direction to it and the push away from it show
        // up in x alone, with z near zero.
        root.GetTransform().SetPosition(AvatarPosition() + Vector3{2.0f, 0.0f, 0.0f});
        engine::SceneObject& zone = engine::SceneObject::Create("Zone", &root.GetTransform());
        zone.SetTag("Boxing");
        trigger = &zone.AddComponent<engine::SphereCollider>();
        trigger->IsTrigger = true;  // as the shipped bag's zone: the bag swings inside it
        engine::SceneObject& bagObject = engine::SceneObject::Create("Body", &root.GetTransform());
        bag = &bagObject.AddComponent<engine::Rigidbody>();
        // Without gravity the bag gains no falling speed, so its sideways velocity comes from the
        // punch.
        bag->UseGravity = false;
        bagObject.AddComponent<engine::CapsuleCollider>();
    }

    engine::Collider* trigger = nullptr;
    engine::Rigidbody* bag = nullptr;
};

TEST_F(BoxingTest, EveryPunchPushesTheBagAwayBurnsAndLeavingStopsTheBoxing) {
    const std::size_t hitListeners = game::AnimationEvents::Hit().Count();
    Dispatcher().OnTriggerEnter(*trigger);
    EXPECT_TRUE(Dispatcher().IsPlayerBoxing());
    EXPECT_TRUE(AvatarAnimator().GetBool("Boxing"));
    EXPECT_FALSE(AvatarAnimator().GetBool("Running"));
    EXPECT_EQ(Dispatcher().CurrentMinigame(), MiniGames::Boxing);

    Dispatcher().OnTriggerStay(*trigger);
    // The model is the avatar's first child. It alone turns to the bag, and its local rotation is
    // what the exit has to reset.
    engine::Transform& model = *Avatar().GetTransform().GetChild(0);
    EXPECT_NEAR(model.Forward().x, 1.0f, 1e-4f) << "the model turns to the bag, at its own height";
    EXPECT_NEAR(model.Forward().y, 0.0f, 1e-4f);

    const float calories = world.Calories->Calorie();
    const float coins = static_cast<float>(*::game::PlayerData::Instance().CoinAmount());
    // Stands in for the punch clip reaching its hit frame; a frame then passes before the results
    // are read.
    game::AnimationEvents::Hit().Raise();
    Steps(1);
    EXPECT_GT(bag->Velocity().x, 0.0f);
    EXPECT_NEAR(bag->Velocity().z, 0.0f, 1e-4f);
    // The amount comes from the controller's own calculation and is truncated, because the meter
    // drops by whole calories only.
    const float burnt = std::trunc(world.Calories->CalculateBurnAmount(MiniGames::Boxing));
    EXPECT_EQ(world.Calories->Calorie(), calories - burnt);
    EXPECT_GT(static_cast<float>(*::game::PlayerData::Instance().CoinAmount()), coins);

    Dispatcher().OnTriggerExit(*trigger);
    EXPECT_FALSE(Dispatcher().IsPlayerBoxing());
    EXPECT_FALSE(AvatarAnimator().GetBool("Boxing"));
    EXPECT_TRUE(AvatarAnimator().GetBool("Running"));
    EXPECT_EQ(model.LocalRotation(), engine::Quaternion::Identity());
    EXPECT_EQ(log, std::vector<std::string>{"Ended 2"});
    // Back to the count from before the entry: a handler left behind would go on reacting to
    // punches after the avatar has left.
    EXPECT_EQ(game::AnimationEvents::Hit().Count(), hitListeners);
}

TEST_F(BoxingTest, OnTheScooterTheBagWaitsAndStartsOnceTheAvatarIsOff) {
    auto& scooter = GiveScooter();
    scooter.IsRiding = true;
    Dispatcher().OnTriggerEnter(*trigger);
    Dispatcher().OnTriggerStay(*trigger);
    EXPECT_FALSE(Dispatcher().IsPlayerBoxing());
    scooter.IsRiding = false;
    // The stay contact tries again, so boxing starts without leaving and re-entering the zone. The
    // walking pad differs: getting off the scooter inside it starts nothing.
    Dispatcher().OnTriggerStay(*trigger);
    EXPECT_TRUE(Dispatcher().IsPlayerBoxing());
}

TEST_F(BoxingTest, TheClipEventSubscriptionGoesWithTheDispatcherAndComesBackWithIt) {
    const std::size_t hitListeners = game::AnimationEvents::Hit().Count();
    Dispatcher().OnTriggerEnter(*trigger);
    EXPECT_EQ(game::AnimationEvents::Hit().Count(), hitListeners + 1);
    Dispatcher().SetEnabled(false);
    EXPECT_EQ(game::AnimationEvents::Hit().Count(), hitListeners);
    // The avatar was still boxing when the dispatcher was disabled, so enabling it restores the
    // subscription without a new contact.
    Dispatcher().SetEnabled(true);
    EXPECT_EQ(game::AnimationEvents::Hit().Count(), hitListeners + 1);
    // A stay contact repeats while the avatar is in the zone. If each one subscribed again, a
    // single punch would be handled several times.
    Dispatcher().OnTriggerStay(*trigger);
    EXPECT_EQ(game::AnimationEvents::Hit().Count(), hitListeners + 1) << "no second subscription";
}

// ---- random coin

TEST_F(MiniGameControllerTest, ACoinIsCollectedOnceAtATimeAndNotDuringARunningActivity) {
    // Every call lays a new coin, so a refused contact can't be blamed on a coin that was already
    // taken.
    auto coin = [&]() -> engine::Collider& { return TaggedSpot<game::RandomCoinBehaviour>("Coin"); };
    Dispatcher().OnTriggerEnter(coin());
    EXPECT_EQ(log, (std::vector<std::string>{"Hide", "CoinStarted"}));
    EXPECT_FALSE(Movement().MovementEnabled());
    EXPECT_TRUE(Dispatcher().IsCoinPickupLocked());

    log.clear();
    Dispatcher().OnMultiplyCompleted(true);
    EXPECT_EQ(log, std::vector<std::string>{"CoinEnded"});
    EXPECT_TRUE(Movement().MovementEnabled());
    // The popup's result ends the collecting but leaves the pickup as the current activity, so it
    // is cleared separately.
    Dispatcher().SetCurrentMinigame(MiniGames::None);

    // Within 2 s of real time after a pickup a second coin is left lying.
    log.clear();
    // 1.9 s is still inside the two-second lock; the further 0.2 s below makes 2.1 s and opens it.
    RunFor(1.9);
    Dispatcher().OnTriggerEnter(coin());
    EXPECT_TRUE(log.empty());
    RunFor(0.2);
    Dispatcher().OnTriggerEnter(coin());
    EXPECT_EQ(log, (std::vector<std::string>{"Hide", "CoinStarted"}));
    Dispatcher().OnMultiplyCompleted(true);
    Dispatcher().SetCurrentMinigame(MiniGames::None);
    // Waits out the lock of the second pickup, so that the next refusal can only come from the
    // running barbell.
    RunFor(2.1);
    log.clear();

    // A running activity attached to the start panel leaves the coin too.
    auto& barbell = engine::SceneObject::Create("Barbell").AddComponent<game::BarbellBehaviour>();
    barbell.OnMiniGameStartUIActiveStateChanged(true);
    // Attached and started: the coin taken after EndMiniGame, with the barbell still attached,
    // shows that attachment alone does not block a pickup.
    barbell.StartMiniGame();
    Dispatcher().OnTriggerEnter(coin());
    EXPECT_TRUE(log.empty());
    barbell.EndMiniGame();
    Dispatcher().OnTriggerEnter(coin());
    EXPECT_EQ(log, (std::vector<std::string>{"Hide", "CoinStarted"}));
}

// The pad and the bag run in place, so the avatar can touch a coin on them and leave them while its popup is
// open: they stop, but the pickup stays the current activity until its controller ends it.
TEST_F(MiniGameControllerTest, LeavingThePadOrTheBagDuringACoinPickupLeavesThePickupCurrent) {
    for (auto [tag, kind] : {std::pair{"WalkingPad", MiniGames::WalkingPad}, {"Boxing", MiniGames::Boxing}}) {
        SCOPED_TRACE(tag);
        engine::Collider& spot = TaggedSpot(tag);
        Dispatcher().OnTriggerEnter(spot);
        ASSERT_EQ(Dispatcher().CurrentMinigame(), kind);
        // The coin is touched while the avatar is still inside the other trigger, so the pickup
        // replaces the pad or the bag as the current activity.
        Dispatcher().OnTriggerEnter(TaggedSpot<game::RandomCoinBehaviour>("Coin"));
        ASSERT_EQ(Dispatcher().CurrentMinigame(), MiniGames::RandomCoin);

        log.clear();
        Dispatcher().OnTriggerExit(spot);
        EXPECT_EQ(Dispatcher().CurrentMinigame(), MiniGames::RandomCoin);
        EXPECT_FALSE(Dispatcher().IsPlayerBoxing());
        EXPECT_FALSE(AvatarAnimator().GetBool("Sprint"));
        // The message is evaluated only when the check fails, and then the log has an entry for
        // front to return.
        EXPECT_TRUE(log.empty()) << log.front();

        Dispatcher().OnMultiplyCompleted(true);
        Dispatcher().SetCurrentMinigame(MiniGames::None);
        // The exit added nothing, so the log holds only the pickup's own end, and the pad or the
        // bag is not announced afterwards.
        EXPECT_EQ(log, (std::vector<std::string>{"CoinEnded", "Ended 512"}));
        // Outlasts the pickup lock, or the second row's coin would be ignored.
        RunFor(2.1);
    }
}

}  // namespace

namespace {

// ---- land colours

TEST_F(MiniGameControllerTest, EachJourneyTakesTheNextLandColourSchemeCyclingThroughThem) {
    using engine::Color;
    const std::vector<Color> schemes{Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1)};
    auto& d = Dispatcher();
    d._gridGrass = engine::Material::Create("Grass");
    d._gridRoad = engine::Material::Create("Road");
    d._gridRoad1 = engine::Material::Create("Road1");
    d._gridColors = schemes;
    // The starting colours differ from every scheme and from each other, so a reset that mixes up
    // the materials is noticed.
    d._initialGridGrassColor = Color(0.1f, 0.2f, 0.3f, 1);
    d._initialGridRoadColor = Color(0.4f, 0.5f, 0.6f, 1);
    d._initialRoad1Color = Color(0.7f, 0.8f, 0.9f, 1);
    // The index is raised before it is used and wraps at three schemes: 1, 2, 3 which gives 0, and
    // 4 which gives 1. The first journey therefore takes the second scheme.
    for (int expected : {1, 2, 0, 1}) {
        SCOPED_TRACE("scheme " + std::to_string(expected));
        d.ChangeGridColor();
        for (const auto& m : {d._gridGrass, d._gridRoad, d._gridRoad1})
            EXPECT_EQ(m->GetColor(), schemes[expected]);
    }
    // The stored index counts journeys and is not wrapped itself; only the choice of scheme is.
    EXPECT_EQ(::game::PlayerData::Instance().GridColorIndex(), 4);
    d.ResetGridColor();
    EXPECT_EQ(d._gridGrass->GetColor(), d._initialGridGrassColor);
    EXPECT_EQ(d._gridRoad->GetColor(), d._initialGridRoadColor);
    EXPECT_EQ(d._gridRoad1->GetColor(), d._initialRoad1Color);

    // Without any scheme the land keeps its colours and the scene fault is logged.
    d._gridColors.clear();
    // The materials still hold the starting colours from the reset above, so any write to them
    // would show.
    d.SetGridColors();
    EXPECT_EQ(d._gridGrass->GetColor(), d._initialGridGrassColor);
    EXPECT_EQ(engine::Log::Count(engine::LogType::Error), 1u);
}

}  // namespace
