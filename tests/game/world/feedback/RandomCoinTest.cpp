/*
 * Follows the random coin through its life: the chance draw, the toss, the blinking and shrinking,
 * the nudge out of activity areas, the collection with its close-up, and the popup that pays the
 * reward. A spawner makes at most one live coin and stays busy until that coin starts to shrink or
 * its popup closes. Most tests call Toss on the fixture's spawner, hand the coin's trigger to the
 * avatar's dispatcher in place of a real touch, and step time to either side of each deadline. The
 * popup is either held in the wait list, where the test closes it by its callback, or really
 * opened.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/ui/RewardedButtonBehaviour.h"
#include "content/screens/CoinPopupScreens.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rendering/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "foundation/device/InternetConnectionController.h"
#include "foundation/navigation/Nav.h"
#include "foundation/navigation/PopupManager.h"
#include "game/activities/minigames/MiniGameController.h"
#include "game/core/assets/GameContentTypes.h"
#include "game/core/debug/DebugOptions.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/player/PlayerData.h"
#include "game/screens/hud/MultiplyElement.h"
#include "game/screens/screens/RandomCoinPopup.h"
#include "game/screens/screens/RandomCoinPopupParams.h"
#include "game/world/avatar/MovementBehaviour.h"
#include "game/world/avatar/Player.h"
#include "game/world/feedback/RandomCoinAnimationBehaviour.h"
#include "game/world/feedback/RandomCoinBehaviour.h"
#include "game/world/feedback/RandomCoinController.h"
#include "tests/support/ads/HeldAdController.h"
#include "tests/support/game/world/AvatarWorld.h"

namespace {

using game::MiniGames;
using game::RandomCoinBehaviour;
using game::RandomCoinController;
using game::RandomCoinPopupParams;

// A layer index, not a mask; the coin's template shifts it into the bit mask that the overlap
// search needs.
constexpr int kSceneryLayer = 20;

// The world with the coin's spawner and a popup manager whose switch is off, so that a registered popup
// waits in the list where the test reads its parameters and plays its close.
class RandomCoinTest : public testsupport::game::AvatarWorldTest {
  protected:
    void SetUp() override {
        AvatarWorldTest::SetUp();
        // The world must be loaded first, since the popup manager is taken from its screens.
        LoadWorld();
        // The world's own popup manager, which the game queues its popups on.
        popups = world.Screens.Popups;
        popups->SetShouldOpenPopup(false);
        controller =
            &engine::SceneObject::Create("RandomCoinController").AddComponent<RandomCoinController>();
        // The fixture's spawner gets a bare coin built in code, so timings and positions do not
        // depend on the shipped one. The builder runs at each toss and not here.
        controller->_coinTemplate = engine::Template("Coin", [this](engine::SceneObject& root) {
            root.SetTag("Coin");
            // Without gravity the coin keeps the velocity of its toss, and a test that zeroes the
            // velocity has a coin that stays in place.
            root.AddComponent<engine::Rigidbody>().UseGravity = false;
            auto& trigger = root.AddComponent<engine::SphereCollider>();
            trigger.IsTrigger = true;
            auto& coin = root.AddComponent<RandomCoinBehaviour>();
            coin._trigger = &trigger;
            coin._overlapLayers = 1 << kSceneryLayer;
            // Created before the camera so that it is the coin's first child; the collection test
            // finds the model by that position.
            engine::SceneObject::Create("Model", &root.GetTransform());
            // Read when a coin is built, so a test may still clear the flag after SetUp, as long
            // as it does so before its toss.
            if (withCamera) {
                auto& camera = engine::SceneObject::Create("CoinCamera", &root.GetTransform())
                                   .AddComponent<engine::VirtualCamera>();
                // The close-up camera starts off; being enabled is how the tests recognise that
                // the collection has begun.
                camera.SetEnabled(false);
                coin._coinCamera = &camera;
            }
        });
        // Gives the new spawner a step before a test raises the toss event or calls it.
        Steps(1);
    }

    // Needs a free spawner: while a coin exists the controller returns null, and the expectation
    // here fails. Tests that expect a refusal call the controller directly.
    RandomCoinBehaviour& Toss() {
        RandomCoinBehaviour* coin = controller->Toss();
        EXPECT_NE(coin, nullptr);
        return *coin;
    }

    // Looks at the head of the queue without removing it. The result is null both for an empty
    // list and for a popup whose parameters are of another type.
    std::shared_ptr<RandomCoinPopupParams> WaitingPopup() const {
        if (popups->WaitList().Count() == 0) return nullptr;
        return std::dynamic_pointer_cast<RandomCoinPopupParams>(popups->WaitList().PeekQueue()->Params);
    }

    // A piece of scenery near the avatar, on the layer the coin's close-up hides.
    engine::Renderer& Scenery(engine::Vector3 at) {
        engine::SceneObject& object = engine::SceneObject::Create("Scenery");
        object.SetLayer(kSceneryLayer);
        object.GetTransform().SetPosition(at);
        object.AddComponent<engine::BoxCollider>().IsTrigger = true;
        return engine::SceneObject::Create("Mesh", &object.GetTransform())
            .AddComponent<engine::MeshRenderer>();
    }

    // Tests clear this to get a coin that has no close-up.
    bool withCamera = true;
    ZantraNavigation::PopupManager* popups = nullptr;
    RandomCoinController* controller = nullptr;
};

// Seeds whose first draw is known: each chance tosses exactly when the draw is at most the chance.
TEST_F(RandomCoinTest, AChanceTossesWhenTheWholeDrawFromZeroTo99IsAtMostIt) {
    int tosses = 0;
    RandomCoinController::CoinTossed().Subscribe(engine::Delegate<>::Wrap([&] { ++tosses; }));
    struct Row {
        float chance;
        bool isPlayer;
    };
    // The comparison includes equality, so chance 0 still tosses on a draw of 0. Chance 0.2 does
    // the same and no more, 98.5 refuses only a draw of 99, and 99 accepts everything. The last
    // row shows that somebody other than the player gets nothing even at 99.
    const Row rows[] = {{0.0f, true}, {0.2f, true}, {98.5f, true}, {99.0f, true}, {99.0f, false}};
    for (const Row& row : rows) {
        bool sawZero = false, sawTop = false;
        for (std::uint32_t seed = 0; seed < 3000; ++seed) {
            // Seeding twice with the same number replays the draw: the test takes it once to learn
            // its value, then the controller takes it again. This holds while the controller's
            // first draw uses the same range.
            engine::Random::InitState(seed);
            const int draw = engine::Random::Range(0, 100);
            ASSERT_GE(draw, 0);
            ASSERT_LE(draw, 99);
            sawZero |= draw == 0;
            sawTop |= draw == 99;
            engine::Random::InitState(seed);
            // Counts raised events, not coins. After the first coin the spawner is busy, but the
            // event is still raised for each success.
            tosses = 0;
            RandomCoinController::TryForCoinWithChance(row.chance, row.isPlayer);
            ASSERT_EQ(tosses, row.isPlayer && draw <= row.chance ? 1 : 0)
                << "chance " << row.chance << ", draw " << draw;
        }
        // Without a 0 and a 99 among the seeds, the rows at the edges of the range would pass
        // without being tested.
        EXPECT_TRUE(sawZero && sawTop) << "the seeds cover both ends of the draw";
    }
}

TEST_F(RandomCoinTest, ATossMakesOneCoinAboveTheAvatarAndFurtherTossesWaitForIt) {
    const engine::Vector3 avatar = AvatarPosition();
    // Raised twice without a step in between: the spawner must mark itself busy within the first
    // call, not on a later frame.
    RandomCoinController::CoinTossed().Raise();
    RandomCoinController::CoinTossed().Raise();
    const auto coins = engine::SceneObject::FindObjectsOfType<RandomCoinBehaviour>();
    ASSERT_EQ(coins.size(), 1u);
    EXPECT_TRUE(controller->CoinExist);
    const engine::Transform& placed = coins[0]->GetTransform();
    EXPECT_NEAR(placed.Position().y, avatar.y + 3.5f, 1e-4f);
    EXPECT_NEAR(placed.Position().x, avatar.x, 1e-4f);
    EXPECT_NEAR(placed.Rotation().EulerAngles().y, 45.0f, 1e-3f);
    // Thrown back against the avatar's facing (+z), in the coin's own axes turned by 45 degrees.
    const engine::Vector3 velocity = coins[0]->Object().GetComponent<engine::Rigidbody>()->Velocity();
    // At a yaw of 45 degrees the coin's own backward axis points to about (-0.71, 0, -0.71) in the
    // world, which is why x is negative as well as z.
    EXPECT_LT(velocity.z, 0.0f);
    EXPECT_LT(velocity.x, 0.0f);
}

// The world's own spawner, switched off by the fixture, makes the shipped coin once switched on; the coin
// falls onto the plot and spins there.
TEST_F(RandomCoinTest, TheWorldsSpawnerMakesTheShippedCoinOnlyWhileSwitchedOn) {
    // With both spawners off, the raised event must leave the world empty; only then does a coin
    // made after the switch belong to the world's spawner.
    controller->SetEnabled(false);
    RandomCoinController::CoinTossed().Raise();
    EXPECT_TRUE(engine::SceneObject::FindObjectsOfType<RandomCoinBehaviour>().empty());
    world.Coins->SetEnabled(true);
    Steps(1);
    RandomCoinController::CoinTossed().Raise();
    const auto coins = engine::SceneObject::FindObjectsOfType<RandomCoinBehaviour>();
    ASSERT_EQ(coins.size(), 1u);
    EXPECT_TRUE(world.Coins->CoinExist);
    EXPECT_FALSE(controller->CoinExist);
    EXPECT_TRUE(coins[0]->Object().CompareTag("Coin"));
    auto* looks = coins[0]->Object().GetComponent<game::RandomCoinAnimationBehaviour>();
    ASSERT_NE(looks, nullptr);
    // Long enough for the shipped coin to fall, touch the plot and begin its spin.
    RunFor(3.0, kStep);
    EXPECT_TRUE(looks->IsSpinning());
    EXPECT_NEAR(coins[0]->GetTransform().Position().y, 0.3f, 0.2f);
}

// Times from the toss: the trigger is off 0.1 s in every 0.5 s after the first 0.9 s; at 15.4 s the coin
// starts shrinking, which frees the spawner at once, and it is gone 0.25 s later.
TEST_F(RandomCoinTest, TheTriggerBlinksAndTheCoinShrinksAwayAfter15Point4Seconds) {
    RandomCoinBehaviour& coin = Toss();
    engine::Ref<RandomCoinBehaviour> ref(&coin);
    engine::Collider& trigger = *coin._trigger.Get();
    struct Row {
        double at;
        bool triggerOn;
        bool coinExist;
        bool shrinking;
    };
    // The times fall in the middle of the intervals, clear of rounding by a step. The off periods
    // start at 0.9 s plus multiples of 0.5 s: 7.95 lies in 7.9 to 8.0, since 0.9 + 14 x 0.5 = 7.9.
    // At 15.45 another would be running, but the shrink has ended the blinking and the trigger is
    // on.
    const Row rows[] = {
        {0.85, true, true, false},  {0.95, false, true, false},  {1.05, true, true, false},
        {1.35, true, true, false},  {1.45, false, true, false},  {7.95, false, true, false},
        {8.05, true, true, false},  {14.95, false, true, false}, {15.35, true, true, false},
        {15.45, true, false, true},
    };
    double now = 0.0;
    for (const Row& row : rows) {
        // The rows give times from the toss, so each run covers just the gap since the row before;
        // the rows must stay in rising order.
        RunFor(row.at - now, kStep);
        now = row.at;
        ASSERT_TRUE(ref.Get()) << row.at;
        EXPECT_EQ(trigger.Enabled(), row.triggerOn) << row.at;
        EXPECT_EQ(controller->CoinExist, row.coinExist) << row.at;
        EXPECT_EQ(coin.IsExpiring(), row.shrinking) << row.at;
        EXPECT_EQ(coin.GetTransform().LocalScale().x < 1.0f, row.shrinking) << row.at;
    }
    // Ends at 15.75 s, past the 15.65 s at which the coin should be gone.
    RunFor(0.3, kStep);
    EXPECT_FALSE(ref.Get()) << "destroyed after the shrink";
}

// The old coin's expiry ends with its shrink, so it can never free the spawner while a newer coin lies.
TEST_F(RandomCoinTest, ANewCoinMayComeDuringTheShrinkAndStaysTheOnlyLiveOne) {
    RandomCoinBehaviour& first = Toss();
    // The engine reference turns false once the coin is destroyed, which a plain C++ reference
    // could not show.
    engine::Ref<RandomCoinBehaviour> old(&first);
    RunFor(15.45, kStep);
    ASSERT_TRUE(first.IsExpiring());
    ASSERT_FALSE(controller->CoinExist);
    RandomCoinBehaviour& second = Toss();
    EXPECT_TRUE(old.Get()) << "the old coin is still shrinking";
    RunFor(0.5, kStep);
    EXPECT_FALSE(old.Get());
    // The second coin is now 15 s old, still short of its 15.4 s, so the spawner must refuse
    // another toss.
    RunFor(14.5, kStep);
    EXPECT_TRUE(controller->CoinExist) << "only the second coin's own expiry frees the spawner";
    EXPECT_EQ(controller->Toss(), nullptr);
    EXPECT_FALSE(second.IsExpiring());
    // At 15.5 s the second coin is shrinking but not yet destroyed, so it may still be asked for
    // its state.
    RunFor(0.5, kStep);
    EXPECT_TRUE(second.IsExpiring());
    EXPECT_FALSE(controller->CoinExist);
}

TEST_F(RandomCoinTest, ATouchDuringTheShrinkCollectsNothingAndLeavesTheAvatarFree) {
    RandomCoinBehaviour& coin = Toss();
    RunFor(15.45, kStep);
    ASSERT_TRUE(coin.IsExpiring());
    // The trigger is enabled during the shrink, so a touch can really arrive then; the coin itself
    // has to turn it down before the avatar is locked.
    Dispatcher().OnTriggerEnter(*coin._trigger.Get());
    EXPECT_FALSE(coin.IsCollected());
    EXPECT_TRUE(Movement().MovementEnabled());
    EXPECT_EQ(Dispatcher().CurrentMinigame(), MiniGames::None);
    // Longer than the roughly 1 s a real collection takes to queue its popup, so a late one would
    // be noticed.
    RunFor(1.5, kStep);
    EXPECT_EQ(popups->WaitList().Count(), 0u);
}

// Rows: the area collider's tag and centre, the coin's place, and whether it moves. A coin right above the
// centre has no way out and stays.
TEST_F(RandomCoinTest, ACoinInsideAnActivityAreaIsNudgedOutwardEachPhysicsStep) {
    RandomCoinBehaviour& coin = Toss();
    struct Row {
        std::string tag;
        engine::Vector3 centre;
        engine::Vector3 coinAt;
        bool moves;
    };
    // The second row puts the centre 3.5 above the coin to show that height is left out: the push
    // is (0, 0, -1). The Coin row has the geometry of the first, so its tag alone keeps the coin
    // still. In the last row the flat offset is zero and gives no direction.
    const Row rows[] = {
        {"Barbell", {0.0f, 0.0f, 0.0f}, {2.0f, 0.5f, 0.0f}, true},
        {"WalkingPad", {1.0f, 4.0f, 1.0f}, {1.0f, 0.5f, -2.0f}, true},
        {"Coin", {0.0f, 0.0f, 0.0f}, {2.0f, 0.5f, 0.0f}, false},
        {"CandyTree", {2.0f, 0.0f, 0.0f}, {2.0f, 0.5f, 0.0f}, false},
    };
    for (const Row& row : rows) {
        engine::SceneObject& area = engine::SceneObject::Create("Area");
        area.SetTag(row.tag);
        area.GetTransform().SetPosition(row.centre);
        auto& box = area.AddComponent<engine::BoxCollider>();
        box.IsTrigger = true;
        coin.GetTransform().SetPosition(row.coinAt);
        // Called directly so that exactly one nudge is measured, with no motion of the coin mixed
        // in.
        coin.OnTriggerStay(box);
        engine::Vector3 away = row.coinAt - row.centre;
        away.y = 0.0f;
        // The target lies one unit further out and the coin goes a tenth of the way. For the first
        // row it is (3, 0.5, 0) from (2, 0.5, 0). Slerp turns and stretches the position as a
        // vector from the world origin, so the path is slightly curved and the height may change a
        // little.
        const engine::Vector3 expected =
            row.moves ? engine::Vector3::Slerp(row.coinAt, row.coinAt + away.Normalized(), 0.1f) : row.coinAt;
        const engine::Vector3 got = coin.GetTransform().Position();
        EXPECT_NEAR(got.x, expected.x, 1e-5f) << row.tag;
        EXPECT_NEAR(got.y, expected.y, 1e-5f) << row.tag;
        EXPECT_NEAR(got.z, expected.z, 1e-5f) << row.tag;
        if (row.moves) {
            const engine::Vector3 before = row.coinAt - row.centre, after = got - row.centre;
            EXPECT_GT(after.x * after.x + after.z * after.z, before.x * before.x + before.z * before.z)
                << row.tag;
        }
        engine::SceneObject::Destroy(area);
        // Lets the destroyed area leave the world before the next row. Whatever the coin drifts
        // meanwhile is undone by placing it anew.
        Steps(1);
    }
}

// The collection's timeline in real time, then the popup's close: the dispatcher's handler, the coin's, the
// spawner's, in that order; the coin goes 2 s later.
TEST_F(RandomCoinTest, CollectingShowsTheCloseUpHidesSceneryOpensThePopupAndRestoresInOrder) {
    RandomCoinBehaviour& coin = Toss();
    // Stops the toss so that the coin stays where it is during the long waits below.
    coin.Object().GetComponent<engine::Rigidbody>()->SetVelocity({});
    engine::Ref<RandomCoinBehaviour> ref(&coin);
    engine::VirtualCamera& camera = *coin._coinCamera.Get();
    camera.GetTransform().SetPosition(AvatarPosition() + engine::Vector3(0.0f, 1.0f, 0.0f));
    // One unit to the side of the close-up camera and so within reach of the search; the other
    // piece, eight units away, must stay visible throughout.
    engine::Renderer& near = Scenery(AvatarPosition() + engine::Vector3(1.0f, 1.0f, 0.0f));
    engine::Renderer& far = Scenery(AvatarPosition() + engine::Vector3(8.0f, 1.0f, 0.0f));
    engine::SceneObject& model = *coin.Object().Children().front();

    Dispatcher().OnTriggerEnter(*coin._trigger.Get());
    ASSERT_TRUE(coin.IsCollected());
    EXPECT_TRUE(camera.Enabled());
    // The steps bracket the timeline: the scenery disappears between 0.65 s and 0.75 s after the
    // touch, and the popup is queued between 0.75 s and 1.05 s.
    RunFor(0.65, kStep);
    EXPECT_TRUE(near.Enabled());
    RunFor(0.1, kStep);
    EXPECT_FALSE(near.Enabled());
    EXPECT_TRUE(far.Enabled());
    EXPECT_EQ(WaitingPopup(), nullptr);
    RunFor(0.3, kStep);
    const auto popup = WaitingPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->ContentType(), game::GameContentTypes::RandomCoinPopup);
    EXPECT_EQ(popup->RandomCoinBehaviour(), &coin);
    // The reward comes from the same calculation the economy uses, so the test does not fix an
    // amount. The tolerance is relative because the size of the reward is not known here.
    const float reward = world.Calories->CalculateBurnAmount(MiniGames::RandomCoin);
    EXPECT_NEAR(static_cast<float>(*popup->CoinAmount()), reward, reward * 1e-5f);
    bool logged = false;
    for (const engine::LogEntry& entry : engine::Log::Entries())
        logged |= entry.Message == "<color=red>Opening random coin popup</color>";
    EXPECT_TRUE(logged);

    // The expiry stopped at the touch: long past 15.4 s the coin lies whole and the spawner stays busy.
    RunFor(16.0, kStep);
    ASSERT_TRUE(ref.Get());
    EXPECT_FALSE(coin.IsExpiring());
    EXPECT_TRUE(controller->CoinExist);

    std::vector<std::string> order;
    // Each listener writes down what is still on when it runs, so a part absent from the text is
    // as much a check as one present. At the first event the camera is on and the coin counts as
    // existing; at the second the camera is off, the model hidden, the scenery back and the
    // spawner free.
    game::MiniGameController::RandomCoinCollectEnded().Subscribe(engine::Delegate<>::Wrap([&] {
        order.push_back(std::string("dispatcher: camera ") + (camera.Enabled() ? "on" : "off") +
                        (controller->CoinExist ? ", coin exists" : ""));
    }));
    game::MiniGameController::MiniGameEnded().Subscribe(
        engine::Delegate<MiniGames>::Wrap([&](MiniGames ended) {
            order.push_back(
                std::string("spawner: ") + (ended == MiniGames::RandomCoin ? "coin ended" : "?") +
                (camera.Enabled() ? ", camera on" : "") + (model.ActiveSelf() ? ", model shown" : "") +
                (near.Enabled() ? ", scenery back" : "") + (controller->CoinExist ? ", coin exists" : ""));
        }));
    // Stands in for the popup's closing; everything compared below has to happen inside this call,
    // before another step.
    popup->CloseCallback()(true);
    EXPECT_EQ(order, (std::vector<std::string>{"dispatcher: camera on, coin exists",
                                               "spawner: coin ended, scenery back"}));
    EXPECT_TRUE(Movement().MovementEnabled());
    EXPECT_EQ(Dispatcher().CurrentMinigame(), MiniGames::None);
    // The coin outlives its collection by 2 s, checked at 1.9 s and 2.1 s after the close.
    RunFor(1.9, kStep);
    EXPECT_TRUE(ref.Get());
    RunFor(0.2, kStep);
    EXPECT_FALSE(ref.Get());
}

TEST_F(RandomCoinTest, ACoinWithoutItsCloseUpHidesNoScenery) {
    // Must come before the toss, since the template reads the flag while building the coin.
    withCamera = false;
    RandomCoinBehaviour& coin = Toss();
    coin.Object().GetComponent<engine::Rigidbody>()->SetVelocity({});
    // Placed exactly on the coin, where a search around it could not miss; it stays visible
    // because there is no close-up to clear the view for.
    engine::Renderer& near = Scenery(coin.GetTransform().Position());
    Dispatcher().OnTriggerEnter(*coin._trigger.Get());
    RunFor(1.05, kStep);
    EXPECT_TRUE(near.Enabled());
    EXPECT_TRUE(coin.NearbyRenderers().empty());
    ASSERT_NE(WaitingPopup(), nullptr);
    // Closing with false must free the spawner just as true does, or no further coin could come.
    WaitingPopup()->CloseCallback()(false);
    EXPECT_FALSE(controller->CoinExist);
}

TEST_F(RandomCoinTest, TheCoinTossKeysWorkOnlyInDebugBuilds) {
    engine::Input::PressKey(engine::KeyCode::A);
    Steps(2);
    engine::Input::PressKey(engine::KeyCode::Alpha3);
    Steps(2);
    const auto coins = engine::SceneObject::FindObjectsOfType<RandomCoinBehaviour>();
#if TONDERA_DEBUG_OPTIONS_ENABLED
    // Between them the two keys give one coin in the world and one popup that belongs to no coin,
    // hence the null behaviour.
    EXPECT_EQ(coins.size(), 1u);
    const auto popup = WaitingPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->RandomCoinBehaviour(), nullptr);
    // The wide tolerance leaves room for an amount that went through a float: near this value
    // neighbouring 32-bit floats are 128 apart.
    EXPECT_NEAR(static_cast<double>(*popup->CoinAmount()), 2134234231.0, 1000.0);
#else
    EXPECT_TRUE(coins.empty());
    EXPECT_EQ(popups->WaitList().Count(), 0u);
#endif
}

}  // namespace

namespace {

// Landing on a plot starts the spin for good; touching anything else does not.
TEST_F(RandomCoinTest, TheCoinSpinsOnceItTouchesAPlot) {
    RandomCoinBehaviour& coin = Toss();
    auto& looks = coin.Object().AddComponent<game::RandomCoinAnimationBehaviour>();
    // Added to a live coin, it begins listening at its next enabling.
    looks.SetEnabled(false);
    looks.Coin = &coin;
    looks.SetEnabled(true);
    // The random choice of direction is switched off so that the sign of the axis, and with it the
    // direction of the turn, is known.
    looks.RandomDirection = false;
    looks.Clockwise = false;
    looks.SpinSpeed = 90.0f;
    Steps(1);
    EXPECT_EQ(looks.SpinAxis().y, -1.0f);
    engine::SceneObject& wall = engine::SceneObject::Create("Wall");
    engine::SceneObject& plot = engine::SceneObject::Create("Plot");
    // The layer is what marks an object as a plot; the wall has the same kind of collider and
    // differs only in this.
    plot.SetLayer(engine::Layers::NameToLayer("Grid"));
    engine::Collision touch;
    touch.Other = &wall.AddComponent<engine::BoxCollider>();
    // The wall comes first: once the spin has started it does not stop, so the refusal could not
    // be tested afterwards.
    coin.OnCollisionEnter(touch);
    EXPECT_FALSE(looks.IsSpinning());
    touch.Other = &plot.AddComponent<engine::BoxCollider>();
    coin.OnCollisionEnter(touch);
    ASSERT_TRUE(looks.IsSpinning());
    const float before = coin.GetTransform().Rotation().EulerAngles().y;
    Steps(10);
    const float turned = before - coin.GetTransform().Rotation().EulerAngles().y;
    // Turning about the down axis lowers the yaw, so the earlier angle comes first in the
    // difference. If the yaw passes zero the result is negative and a full turn is added: from 5
    // to 355 degrees gives -350, which becomes 10.
    EXPECT_NEAR(turned < 0 ? turned + 360.0f : turned, 90.0f * 10 * kStep, 0.5f)
        << "turning about the down axis";
}

}  // namespace

namespace {

// The whole road of a collected coin through its popup: the claim at the arrow's middle pays five times the
// coin's reward, and the popup's close hands the avatar back.
TEST_F(RandomCoinTest, ACollectedCoinPaysItsMultipliedRewardThroughItsPopup) {
    ZantraUtils::InternetConnectionController::SetHasConnection(true);
    // The ad's outcome is left to the test, which raises the result itself further down.
    testsupport::ads::HeldAdController::Add();
    // The one the world's screens bound.
    game::RandomCoinPopup& popup =
        *engine::SceneObject::FindObjectOfType<game::RandomCoinPopup>(/*includeInactive=*/true);
    // Undoes the fixture's switch, so here the popup really opens instead of waiting in the list.
    popups->SetShouldOpenPopup(true);
    Steps(1);
    const double coinsBefore = static_cast<double>(*game::PlayerData::Instance().CoinAmount());
    RandomCoinBehaviour& coin = Toss();
    coin.Object().GetComponent<engine::Rigidbody>()->SetVelocity({});
    engine::Ref<RandomCoinBehaviour> ref(&coin);

    Dispatcher().OnTriggerEnter(*coin._trigger.Get());
    // Covers the second or so of the close-up and the opening of the popup after it.
    RunFor(1.6, kStep);
    ASSERT_TRUE(popup.Object().ActiveSelf());
    game::MultiplyElement& gauge = *popup._multiplyElement.Get();
    ASSERT_TRUE(gauge.IsElementOpen());
    // Read from the gauge before the claim, so the expected payment is built on the amount the
    // popup was given.
    const double reward = static_cast<double>(*gauge.Coins());
    EXPECT_GT(reward, 0.0);
    gauge._multiplyButton->OnClick().Invoke();
    // No step runs between the click, this placing and the ad's result, so the arrow cannot drift
    // off the middle, where the factor is five.
    gauge._gauge->SetAnchoredPosition({0.0f, 0.0f});
    gauge._rewardedButton->AdResulted.Raise(true);
    RunFor(0.5, kStep);
    EXPECT_FALSE(popup.Object().ActiveSelf());
    // Compares the gain with what the player owned before, so the starting balance does not
    // matter. The margin scales with the reward.
    EXPECT_NEAR(static_cast<double>(*game::PlayerData::Instance().CoinAmount()), coinsBefore + 5 * reward,
                reward * 1e-4);
    EXPECT_FALSE(controller->CoinExist);
    EXPECT_EQ(Dispatcher().CurrentMinigame(), MiniGames::None);
    EXPECT_TRUE(Movement().MovementEnabled());
    // Together with the 0.5 s above this passes the 2 s the coin stays after its popup closes.
    RunFor(2.1, kStep);
    EXPECT_FALSE(ref.Get());
}

}  // namespace
