/*
 * Follows one long play session over a five-plot world: the guide's arrow leads to a purchase, the
 * pen that comes with it is fed and harvested, and punches at the bag bring a bonus coin that pays
 * out through a popup. The fixture builds the world and offers helpers that step the simulation
 * until a condition holds. Energy, calories and coins are shared by all stages, so each stage
 * starts from what the one before left, and the stages cannot be reordered.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "ads/ui/RewardedButtonBehaviour.h"
#include "content/world/PlotTable.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "foundation/device/InternetConnectionController.h"
#include "foundation/navigation/PanelManager.h"
#include "game/activities/minigames/MiniGameController.h"
#include "game/activities/pens/AnimalFarmBehaviour.h"
#include "game/activities/pens/PlayerAnimalFarmerBehaviour.h"
#include "game/core/assets/GameContentTypes.h"
#include "game/core/config/GameConfig.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/jobs/GameStatePersistencyController.h"
#include "game/core/player/PlayerData.h"
#include "game/core/plots/GridBehaviour.h"
#include "game/core/plots/GridController.h"
#include "game/screens/guidance/EndlessNavigation.h"
#include "game/screens/guidance/Navigation3DBehaviour.h"
#include "game/screens/guidance/NavigationController.h"
#include "game/screens/hud/InGamePanel.h"
#include "game/screens/hud/MiniGameBar.h"
#include "game/screens/hud/MiniGameStartUIElement.h"
#include "game/screens/hud/MultiplyElement.h"
#include "game/screens/screens/RandomCoinPopup.h"
#include "game/world/animals/AnimalBehaviour.h"
#include "game/world/avatar/MovementBehaviour.h"
#include "game/world/avatar/Player.h"
#include "game/world/feedback/RandomCoinBehaviour.h"
#include "game/world/feedback/RandomCoinController.h"
#include "tests/support/ads/HeldAdController.h"
#include "tests/support/game/world/AvatarWorld.h"

namespace {

using engine::Vector3;
using game::AnimalFarmWorkingType;
using game::MiniGames;

// The same number appears as text in the pen's record key and in the check of opened plots, so
// changing it means changing those too.
constexpr int kPenPlot = 4750;

// The world's own builders over a small table:
//
//   4849 boxing bag   4850 closed 40
//   4749 start        4750 closed 30, a pig pen of two troughs   4751 closed 50
//
// with the world's bonus-coin spawner and popups, the start panel in the in-game panel and the guide with
// its arrow. Energy 60 of 200, no calories.
class GuidePenCoinSceneTest : public testsupport::game::AvatarWorldTest {
  protected:
    void SetUp() override {
        AvatarWorldTest::SetUp();
        // Both this flag and the server settings come before the world is loaded, so that it is
        // built with them in place.
        randomCoins = true;
        ReceiveServerSettings(engine::Json{{"endlessNavigationTutorialEnabled", "True"}});
        LoadWorld({{.Id = 4749, .Price = 1},
                   {.Id = 4849, .Price = 1, .Objects = {{"BoxingBag"}}},
                   {.Id = kPenPlot, .Price = 30, .Objects = {{"AnimalPen"}}},
                   {.Id = 4850, .Price = 40},
                   {.Id = 4751, .Price = 50}},
                  "4749,4849");
        // The stored price list would otherwise set the prices of plots it knows.
        for (auto [id, price] : {std::pair{kPenPlot, 30.0f}, {4850, 40.0f}, {4751, 50.0f}})
            world.Grids->Grids.Find(id)->RequiredMoney = price;
        // The panel is opened before the game bar and start panel are created beneath it, so both
        // join a panel that is already showing.
        game::InGamePanel& inGame = *world.Screens.InGame;
        world.Screens.Panels->Open(std::string(game::GameContentTypes::InGamePanel));
        inGame._gameBar =
            &engine::SceneObject::CreateWith<engine::RectTransform>("MiniGameBar", &inGame.GetTransform())
                 .AddComponent<game::MiniGameBar>();
        panel =
            &engine::SceneObject::CreateWith<engine::RectTransform>("MiniGameStartUI", &inGame.GetTransform())
                 .AddComponent<game::MiniGameStartUIElement>();
        // The 60 units of energy cover the pen's price of 30 but not all three closed plots, which
        // cost 120 together. The calorie limit is far above anything the harvest can bring, so it
        // cannot cut the sum checked later.
        world.Calories->SetEnergyCapacity(200);
        world.Calories->SetEnergy(60.0f);
        world.Calories->SetCalorieCapacity(100000);
        world.Calories->SetCalorie(0.0f);
        farmer = Avatar().Object().GetComponent<game::PlayerAnimalFarmerBehaviour>();
        PlaceAvatarOn(4749);

        // The world's guide and arrow, started as the game controller starts them.
        arrow = world.Flow.Guidance.Arrow;
        guide = world.Flow.Guidance.Navigation;
        guide->Initialize();
        Steps(5);
    }

    // Tests the condition before each step and once more after the last, so something that comes
    // true on the final step still counts. A condition that already holds costs no step at all.
    bool StepUntil(const std::function<bool()>& condition, double seconds) {
        for (double t = 0.0; t < seconds; t += kStep) {
            if (condition()) return true;
            Steps(1);
        }
        return condition();
    }
    // The avatar walks where the arrow turns it, 5 units a second, until the condition holds.
    bool FollowArrowUntil(const std::function<bool()>& condition, double seconds) {
        // The movement happens inside the condition, so the avatar moves 0.1 units before each
        // check and the world then steps once.
        return StepUntil(
            [&] {
                const Vector3 forward = arrow->GetTransform().Rotation() * Vector3::Forward();
                const Vector3 heading{forward.x, 0.0f, forward.z};
                // Without the height, an arrow pointing almost straight up or down leaves a very
                // short heading. Such a heading has no useful direction and is skipped instead of
                // being stretched to full length.
                if (arrow->Object().ActiveSelf() && heading.Magnitude() > 0.5f) {
                    engine::Transform& avatar = Avatar().GetTransform();
                    avatar.SetPosition(avatar.Position() + heading.Normalized() * 0.1f);
                }
                return condition();
            },
            seconds);
    }
    // The dispatcher must have picked the pen's activity and that activity must offer the given
    // job; either alone would also hold in moments when the panel shows something else.
    bool PanelOffers(AnimalFarmWorkingType job) const {
        return Dispatcher().ActiveMinigame() == farmer && farmer->OfferedWorkingType() == job;
    }
    // Puts the animal 1.2 units ahead and 0.3 to the side. The identity rotation faces along
    // positive z, so the animal ends up in front of the stick.
    void StepBehind(const game::AnimalBehaviour& animal) {
        const Vector3 at = animal.GetTransform().Position();
        Avatar().GetTransform().SetPosition({at.x - 0.3f, game::GameConfig::PlayerOffset.y, at.z - 1.2f});
        Avatar().GetTransform().SetRotation(engine::Quaternion::Identity());
    }
    // The key joins the component's name and the plot number, the same text that the record holds
    // as its Id.
    static std::string PenRecord() { return engine::Prefs::GetString("AnimalFarmBehaviour4750"); }
    static double Coins() { return static_cast<double>(*game::PlayerData::Instance().CoinAmount()); }

    game::MiniGameStartUIElement* panel = nullptr;
    game::PlayerAnimalFarmerBehaviour* farmer = nullptr;
    game::Navigation3DBehaviour* arrow = nullptr;
    game::NavigationController* guide = nullptr;
};

TEST_F(GuidePenCoinSceneTest, TheGuideLeadsToTheCheapestPlotWhosePenIsFedAndHarvestedThenACoinIsCollected) {
    // Once the avatar has stood idle a while, the guide points at the cheapest plot, the pen's, which 60
    // energy pays for; following the arrow buys it.
    ASSERT_NE(dynamic_cast<game::EndlessNavigation*>(guide->CurrentNavigation()), nullptr);
    game::GridBehaviour& penPlot = *world.Grids->Grids.Find(kPenPlot);
    ASSERT_TRUE(StepUntil([&] { return arrow->Object().ActiveSelf(); }, 6.0));
    // Price decides the target: 30 at the pen against 40 and 50 at the other closed plots.
    EXPECT_EQ(guide->CurrentNavigation()->GetTargetPosition(), penPlot.Canvas->GetTransform().Position());
    // Nothing but the arrow steers the avatar here, so the purchase also shows that the arrow
    // points the right way throughout.
    ASSERT_TRUE(FollowArrowUntil([&] { return penPlot.IsOpen(); }, 30.0));
    EXPECT_NEAR(world.Calories->Energy(), 30.0f, 1e-3f);
    EXPECT_NE(game::PlayerData::Instance().OpenedGrids().find("4750"), std::string::npos);

    // The pen's animals come with the plot; inside it the start panel offers feeding.
    game::AnimalFarmBehaviour* pen = penPlot.Object().GetComponentInChildren<game::AnimalFarmBehaviour>(true);
    ASSERT_NE(pen, nullptr);
    // The animals appear some steps after the plot opens, and the lines below index both, so their
    // number is awaited first.
    ASSERT_TRUE(StepUntil([&] { return pen->Animals().size() == 2u; }, 1.0));
    PlaceAvatarOn(kPenPlot, {0.0f, 0.0f, -1.0f});
    ASSERT_TRUE(StepUntil([&] { return PanelOffers(AnimalFarmWorkingType::Feeding); }, 1.0));
    panel->StartMiniGame();
    // Requires both animals to be eating in the same step, which needs both troughs filled by one
    // start of the feeding job.
    ASSERT_TRUE(
        StepUntil([&] { return pen->Animals()[0]->IsEating() && pen->Animals()[1]->IsEating(); }, 6.0));

    // Both animals fed: harvesting is offered and the stick takes one meat from each.
    ASSERT_TRUE(StepUntil(
        [&] { return pen->HarvestableAnimalCount() == 2 && PanelOffers(AnimalFarmWorkingType::Harvest); },
        3.0));
    panel->StartMiniGame();
    const float meat = world.Calories->GetPigMeatCalorie();
    // With a meat value of zero the calorie check below would pass without any harvest.
    ASSERT_GT(meat, 0.0f);
    for (int i = 0; i < 2; ++i) {
        game::AnimalBehaviour& animal = *pen->Animals()[i];
        Steps(40);
        // The position is read after the pause, because the animal may have walked on during it.
        StepBehind(animal);
        // A fed animal stands at 1.0, so any lower value means that the stick has hit and its meat
        // was taken.
        ASSERT_TRUE(StepUntil([&] { return animal.Hunger() < 1.0f; }, 1.0)) << "animal " << i;
    }
    EXPECT_NEAR(world.Calories->Calorie(), 2.0f * meat, 1e-3f);
    ASSERT_TRUE(StepUntil([&] { return pen->SuggestedWorkingType == AnimalFarmWorkingType::Feeding; }, 1.0));
    // Raises the save request by hand so the record is written now. The expected text has two
    // empty troughs and two hungry animals, which matches the feeding offer awaited above.
    game::GameStatePersistencyController::SavingRequired().Raise();
    EXPECT_EQ(
        PenRecord(),
        R"({"Id":"AnimalFarmBehaviour4750","FeedingTroughFillRatios":[0.0,0.0],"AnimalHungerValues":[0.0,0.0]})");

    // At the boxing bag the punches toss for the bonus coin; the world's spawner makes it.
    ZantraUtils::InternetConnectionController::SetHasConnection(true);
    testsupport::ads::HeldAdController::Add();
    PlaceAvatarOn(4849);
    // The time limit is long because each punch only has a chance of bringing the coin.
    ASSERT_TRUE(StepUntil([&] { return world.Coins->CoinExist; }, 120.0));
    auto* coin = engine::SceneObject::FindObjectOfType<game::RandomCoinBehaviour>();
    ASSERT_NE(coin, nullptr);
    Steps(50);  // it lands

    // The avatar steps onto it: the popup opens and the claim at the arrow's middle pays five times the
    // offer.
    const double coinsBefore = Coins();
    const Vector3 at = coin->GetTransform().Position();
    // Takes only the coin's ground position and keeps the avatar's own height, as the coin may lie
    // at another one.
    Avatar().GetTransform().SetPosition({at.x, game::GameConfig::PlayerOffset.y, at.z});
    // The popup exists but is closed, so the search has to include inactive objects.
    game::RandomCoinPopup& popup =
        *engine::SceneObject::FindObjectOfType<game::RandomCoinPopup>(/*includeInactive=*/true);
    ASSERT_TRUE(StepUntil([&] { return popup.Object().ActiveSelf(); }, 3.0));
    EXPECT_FALSE(Movement().MovementEnabled()) << "held while the popup is open";
    EXPECT_EQ(Dispatcher().CurrentMinigame(), MiniGames::RandomCoin) << "though the avatar left the bag";
    game::MultiplyElement& gauge = *popup._multiplyElement.Get();
    ASSERT_TRUE(StepUntil([&] { return gauge.IsElementOpen(); }, 1.0));
    // The offer is read before the claim, while the gauge is open; the payout is later compared
    // with this number.
    const double reward = static_cast<double>(*gauge.Coins());
    EXPECT_GT(reward, 0.0);
    // The click asks for the ad, the gauge is then put at its middle, and the ad's success pays.
    // Fixing the position before the result arrives makes the factor five no matter where the
    // arrow was swinging.
    gauge._multiplyButton->OnClick().Invoke();
    gauge._gauge->SetAnchoredPosition({0.0f, 0.0f});
    gauge._rewardedButton->AdResulted.Raise(true);
    ASSERT_TRUE(StepUntil([&] { return !popup.Object().ActiveSelf(); }, 1.0));
    // The tolerance grows with the reward, since a fixed one would be too strict for large
    // amounts: an offer of 100 must add 500, give or take 0.01.
    EXPECT_NEAR(Coins(), coinsBefore + 5 * reward, reward * 1e-4);
    // The claim must undo all that the coin held: the coin is gone, no activity is current, and
    // the avatar can walk again.
    EXPECT_FALSE(world.Coins->CoinExist);
    EXPECT_EQ(Dispatcher().CurrentMinigame(), MiniGames::None);
    EXPECT_TRUE(Movement().MovementEnabled());
}

}  // namespace
