/*
 * Checks a region's barn: what it holds, what it sells, what its upgrades cost and what it shows.
 * Products come in through the region's worker controller, which passes them to the barn that
 * registered with it, and the barn updates its stored amounts, its bars and its sacks. When the
 * player's collider enters, the stock is sold at once for coins and energy, and the storage card
 * opens only after the bars have counted down. Level and stock are kept in Prefs under keys with
 * the region id, so a test can read them back or plant them before a barn is built. The region
 * therefore has to exist before the barn, and the barn has to be wired up before it is activated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/analytics/ZanAnalyticsController.h"
#include "content/screens/GameScreens.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Graphic.h"
#include "foundation/navigation/PanelManager.h"
#include "foundation/numbers/ScientificFloat.h"
#include "game/core/assets/GameContentTypes.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/flow/GameController.h"
#include "game/core/player/PlayerData.h"
#include "game/core/workers/RegionalWorkerController.h"
#include "game/screens/hud/InGamePanel.h"
#include "game/world/buildings/BarnBuildingBehaviour.h"
#include "platform/analytics/EngineAnalytics.h"
#include "tests/support/game/GameCoreFixture.h"
#include "tests/support/game/workers/RecordingWorkers.h"

namespace {

using game::BarnBuildingBehaviour;
using game::PlayerData;
using game::WorkerCollectTypes;
using Tamvira::FloatingPoint::ScientificFloat;

constexpr double kStep = 0.02;
// Used both to name the layer and to put the player object on it, so the two cannot drift apart.
constexpr int kPlayerLayer = 8;

// Region 2 (pig, cow, burger) with its barn: a bar per product on the sign and ten sacks.
class BarnTest : public testsupport::game::GameCoreTest {
  protected:
    // The region gets its id and its three product types here because MakeBarn builds one bar for
    // each type the region lists.
    void SetUp() override {
        GameCoreTest::SetUp();
        engine::Layers::SetLayerName(kPlayerLayer, "Player");
        AddGameController().SetIsInitialized(true);
        calories = &AddCalorieController();
        // Far above the 150 energy that the selling test reaches, so a full store cannot cut off
        // the gain.
        calories->SetEnergyCapacity(100000);
        region = &engine::SceneObject::Create("Region2").AddComponent<game::RegionalWorkerController>();
        region->SetRegionId(2);
        region->SetWorkerTypes(
            {WorkerCollectTypes::Pig, WorkerCollectTypes::Cow, WorkerCollectTypes::Burger});
        engine::SceneObject& player = engine::SceneObject::Create("Player");
        player.SetLayer(kPlayerLayer);
        playerCollider = &player.AddComponent<engine::CapsuleCollider>();
    }

    // Builds the barn for region 2 by hand and activates it last. Anything a test wants the barn
    // to find on waking, such as Prefs or server settings, has to be in place before this call.
    BarnBuildingBehaviour& MakeBarn() {
        engine::SceneObject& root = engine::SceneObject::Create("Barn");
        // Kept inactive while its fields are filled in, since the barn registers with its region
        // on waking and would otherwise do so half built.
        root.SetActive(false);
        auto& made = root.AddComponent<BarnBuildingBehaviour>();
        made._regionId = 2;
        for (WorkerCollectTypes type : region->GetWorkerCollectTypes()) {
            engine::SceneObject& bar = engine::SceneObject::Create("Bar", &root.GetTransform());
            bar.SetActive(false);
            auto& element = bar.AddComponent<game::BarnUIElement>();
            element._fillImage =
                &engine::SceneObject::Create("Fill", &bar.GetTransform()).AddComponent<engine::Image>();
            element._text =
                &engine::SceneObject::Create("Text", &bar.GetTransform()).AddComponent<engine::Text>();
            made._collectTypeElements.Add(type, engine::Ref<game::BarnUIElement>(&element));
        }
        // With ten sacks, each one stands for a tenth of the region's total capacity, and all of
        // them start hidden.
        for (int i = 0; i < 10; ++i) {
            engine::SceneObject& sack = engine::SceneObject::Create("Sack", &root.GetTransform());
            sack.SetActive(false);
            made._sacks.emplace_back(&sack);
        }
        camera = &engine::SceneObject::Create("CloseUp", &root.GetTransform());
        camera->SetActive(false);
        made._vCam = camera;
        // Wakes the barn, now that its region id, bars, sacks and camera are set.
        root.SetActive(true);
        return made;
    }

    // The type must be one of the region's three; for another one no bar is found and the
    // reference stays empty.
    std::string BarText(BarnBuildingBehaviour& b, WorkerCollectTypes type) {
        engine::Ref<game::BarnUIElement> bar;
        b._collectTypeElements.TryGetValue(type, bar);
        return bar->_text->GetText();
    }
    static double Coins() { return static_cast<double>(*PlayerData::Instance().CoinAmount()); }
    // Replaces the whole amount instead of adding to it, so a check does not depend on what
    // earlier sales left.
    static void SetCoins(float coins) {
        PlayerData::Instance().SetCoinAmount(std::make_shared<ScientificFloat>(coins, 0));
    }

    game::CalorieController* calories = nullptr;
    game::RegionalWorkerController* region = nullptr;
    engine::CapsuleCollider* playerCollider = nullptr;
    engine::SceneObject* camera = nullptr;
};

// Capacity is 100 plus 75 for each level above the first: level 2 holds 175, level 10 holds 100 +
// 9 * 75 = 775 and level 90 holds 6775. Level 95 gives the same capacity and price as 90, as both
// stop growing there.
TEST_F(BarnTest, CapacityAndCoinPriceFollowTheLevelUpToTheCap) {
    BarnBuildingBehaviour& barn = MakeBarn();
    EXPECT_EQ(region->Barn.Get(), &barn) << "the barn registers with its region when it wakes";
    struct Row {
        int level;
        int capacity;
        double price;
    } rows[] = {
        {1, 100, 0}, {2, 175, 484.67}, {10, 775, 3757.52}, {90, 6775, 1326357.6}, {95, 6775, 1326357.6}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level);
        barn.SaveBarnLevel(row.level);
        EXPECT_EQ(barn.GetCapacity(), row.capacity);
        // A thousandth below the price must be refused, except at level 1, where the upgrade is
        // free and no coins are needed.
        SetCoins(static_cast<float>(row.price * 0.999));
        EXPECT_EQ(barn.IsCoinEnoughForBarnUpgrade(), row.price == 0) << "a level's price is needed in full";
        // A thousandth above the price is enough. For level 2 that is about 485.15 coins, of which
        // about 0.48 remain after paying 484.67.
        SetCoins(static_cast<float>(row.price * 1.001));
        EXPECT_TRUE(barn.IsCoinEnoughForBarnUpgrade());
        barn.UpdateBarn();
        EXPECT_EQ(barn.GetBarnLevel(), row.level + 1) << "the stored level itself is not capped";
        EXPECT_NEAR(Coins(), row.price * 0.001, row.price * 5e-4 + 1e-6);
    }
    SetCoins(10.0f);
    barn.UpdateBarn();
    EXPECT_EQ(barn.GetBarnLevel(), 96) << "too few coins buy nothing";
    // The advert path takes no coins and does not ask for them, so it succeeds with the same 10
    // coins that were just too few.
    barn.UpgradeBarnWithAd();
    EXPECT_EQ(barn.GetBarnLevel(), 97);
    EXPECT_DOUBLE_EQ(Coins(), 10.0);
    EXPECT_EQ(engine::Prefs::GetInt("Barn_Region:2:Level:"), 97);
}

// The sack count is the stock of all three products over three times the capacity, in tenths and
// rounded down: 100 + 99 of 300 is 6.6 tenths, so six sacks. The rows build on each other's stock.
TEST_F(BarnTest, StockIsClampedToTheCapacityAndSacksFillByTheRegionsShare) {
    BarnBuildingBehaviour& barn = MakeBarn();
    RunFrames(1, kStep);
    struct Row {
        WorkerCollectTypes type;
        int amount;
        int stock;
        int sacks;
    } rows[] = {
        {WorkerCollectTypes::Pig, 30, 30, 1},    // 30 of 300 is one tenth
        {WorkerCollectTypes::Pig, -50, 0, 1},    // never below 0, and a sack once shown stays
        {WorkerCollectTypes::Cow, 250, 100, 3},  // clamped to 100: 100 of 300
        {WorkerCollectTypes::Burger, 99, 99, 6},
        {WorkerCollectTypes::Pig, 100, 100, 9},  // 299 of 300 is not yet ten sacks
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.amount);
        // A negative amount takes stock out: 30 - 50 is held at 0.
        region->CollectReward(row.type, row.amount);
        EXPECT_EQ(barn.GetBarnCollectAmount(row.type), row.stock);
        EXPECT_EQ(barn.ShownSackCount(), row.sacks);
    }
    // The clamped amount is what gets stored, so the 150 cows over the limit do not return after a
    // restart.
    EXPECT_EQ(engine::Prefs::GetInt("Barn_Region:2:Cow:"), 100);
    EXPECT_EQ(BarText(barn, WorkerCollectTypes::Burger), "99/100");
    EXPECT_TRUE(barn.IsCollectCapacityFull(WorkerCollectTypes::Cow));
    EXPECT_FALSE(barn.IsCollectCapacityFull(WorkerCollectTypes::Burger));
}

TEST_F(BarnTest, WalkingInSellsEverythingAndOpensTheCardOnceTheBarsHaveCountedDown) {
    // The screens are built and the in-game panel is open before the barn exists, as the card
    // checked below belongs to that panel.
    content::GameScreens screens = content::BuildGameScreens();
    screens.Panels->Open(game::GameContentTypes::InGamePanel);
    RunFrames(2, kStep);
    BarnBuildingBehaviour& barn = MakeBarn();
    region->CollectReward(WorkerCollectTypes::Pig, 30);
    region->CollectReward(WorkerCollectTypes::Burger, 5);
    SetCoins(1.0f);
    calories->SetEnergy(10.0f);

    barn.OnTriggerEnter(*playerCollider);
    // Each of the 35 items brings 10 coins and 4 energy whatever its kind, and the sale is booked
    // on entry, before any frame runs.
    EXPECT_NEAR(Coins(), 1.0 + 35 * 10, 1e-3);
    EXPECT_FLOAT_EQ(calories->Energy(), 10.0f + 35 * 4);
    EXPECT_EQ(barn.GetBarnCollectAmount(WorkerCollectTypes::Pig), 0);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(engine::Prefs::GetInt("Barn_Region:2:Burger:", -1), 0);
    // Selling does hide the sacks, unlike a negative delivery, which leaves those already shown.
    EXPECT_EQ(barn.ShownSackCount(), 0);
    EXPECT_TRUE(barn.IsTweening());
    RunFor(0.5, kStep);
    EXPECT_EQ(screens.InGame->OpenStorageWorkerRegion(), 0) << "not while the bars count down";
    // 1.1 s after entering, the countdown is over and the card shows the region's id; 0 means that
    // no card is open.
    RunFor(0.6, kStep);
    EXPECT_FALSE(barn.IsTweening());
    EXPECT_EQ(BarText(barn, WorkerCollectTypes::Pig), "0/100");
    EXPECT_EQ(screens.InGame->OpenStorageWorkerRegion(), 2);
    EXPECT_TRUE(camera->ActiveSelf());

    barn.OnTriggerExit(*playerCollider);
    EXPECT_EQ(screens.InGame->OpenStorageWorkerRegion(), 0);
    EXPECT_FALSE(camera->ActiveSelf());

    // Leaving before the countdown ends: the card stays shut.
    region->CollectReward(WorkerCollectTypes::Cow, 8);
    barn.OnTriggerEnter(*playerCollider);
    RunFor(0.2, kStep);
    barn.OnTriggerExit(*playerCollider);
    // Waits well past the end of the countdown, so a card that was only delayed would have opened
    // by now.
    RunFor(1.5, kStep);
    EXPECT_EQ(screens.InGame->OpenStorageWorkerRegion(), 0);

    // An empty barn sells nothing and opens the card at the next test, without a countdown.
    const double coins = Coins();
    // The barn is empty here because the 8 cows were sold on the previous entry, even though the
    // player left early.
    barn.OnTriggerEnter(*playerCollider);
    EXPECT_FALSE(barn.IsTweening());
    RunFrames(2, kStep);
    EXPECT_DOUBLE_EQ(Coins(), coins);
    EXPECT_EQ(screens.InGame->OpenStorageWorkerRegion(), 2);
}

// At level 5 these settings work out to 0 + 4 * -500 = -2000, which is raised to 1 so that the
// stock can be clamped and the share divided by a capacity above zero.
TEST_F(BarnTest, ServerCapacitiesThatWouldEmptyTheBarnStillHoldOne) {
    ReceiveServerSettings(engine::Json{{"barnInitialCapacity", "0"}, {"barnCapacityIncreaseAmount", "-500"}});
    BarnBuildingBehaviour& barn = MakeBarn();
    RunFrames(1, kStep);
    barn.SaveBarnLevel(5);
    EXPECT_EQ(barn.GetCapacity(), 1);
    region->CollectReward(WorkerCollectTypes::Pig, 7);
    EXPECT_EQ(barn.GetBarnCollectAmount(WorkerCollectTypes::Pig), 1);
    EXPECT_EQ(barn.ShownSackCount(), 3) << "1 of 3 in ten sacks";
    EXPECT_EQ(BarText(barn, WorkerCollectTypes::Pig), "1/1");
}

// The report is a side effect of asking whether the coins suffice, which the card does repeatedly,
// so the barn has to remember the level it last reported.
TEST_F(BarnTest, TheLevelCapIsReportedOncePerLevelReached) {
    engine::SceneObject::Create("Analytics").AddComponent<ZantraAds::ZanAnalyticsController>();
    RunFrames(2, kStep);
    auto& analytics = platform::DefaultEngineAnalytics::Instance();
    // Flushes the queued events, counts the cap reports and clears the list, so each call sees
    // only what was sent since the one before.
    auto sent = [&analytics] {
        ZantraAds::ZanAnalyticsController::ReportEvents(true);
        const auto& events = analytics.Events();
        const auto n = std::count_if(events.begin(), events.end(),
                                     [](const auto& e) { return e.Name == "storageLevelReachedMax"; });
        analytics.ClearEvents();
        return n;
    };
    // Drops whatever was sent during start-up.
    analytics.ClearEvents();
    BarnBuildingBehaviour& barn = MakeBarn();
    barn.SaveBarnLevel(89);
    barn.IsCoinEnoughForBarnUpgrade();
    EXPECT_EQ(sent(), 0);
    barn.SaveBarnLevel(90);
    for (int poll = 0; poll < 5; ++poll) barn.IsCoinEnoughForBarnUpgrade();
    EXPECT_EQ(sent(), 1) << "the card's polls report the cap once";
    // Goes from 90 to 91, which is past the cap but still a newly reached level, so one more
    // report is due.
    barn.UpgradeBarnWithAd();
    barn.IsCoinEnoughForBarnUpgrade();
    barn.IsCoinEnoughForBarnUpgrade();
    EXPECT_EQ(sent(), 1) << "the next level reached reports again";
}

TEST_F(BarnTest, AFreshBarnRestoresItsStockAndResetEmptiesIt) {
    // Written before the barn is built, because it takes its level and stock from Prefs when it
    // starts.
    engine::Prefs::SetInt("Barn_Region:2:Level:", 2);
    engine::Prefs::SetInt("Barn_Region:2:Cow:", 40);
    BarnBuildingBehaviour& barn = MakeBarn();
    RunFrames(1, kStep);
    EXPECT_EQ(BarText(barn, WorkerCollectTypes::Cow), "40/175");
    EXPECT_EQ(barn.ShownSackCount(), 0) << "40 of 525 is under one sack";
    region->CollectReward(WorkerCollectTypes::Cow, 20);
    // 60 of 525 is 1.14 tenths, which makes the first full sack.
    EXPECT_EQ(barn.ShownSackCount(), 1);

    // Resetting goes back to level 1, not 0, so the bar's limit falls from 175 to 100 along with
    // the stock.
    barn.ResetAll();
    EXPECT_EQ(barn.GetBarnLevel(), 1);
    EXPECT_EQ(barn.GetBarnCollectAmount(WorkerCollectTypes::Cow), 0);
    EXPECT_EQ(BarText(barn, WorkerCollectTypes::Cow), "0/100");
    EXPECT_EQ(barn.ShownSackCount(), 0);
}

}  // namespace
