/*
 * Checks worker storage against the live economy and the shared PlayerData: capacity upgrades, the
 * candy and meat stores, barn prices and worker availability. The fixture adds the game and
 * calorie controllers before the storage. A test writes levels and coins into PlayerData, calls
 * Initialize where the storage has to take up those levels, acts, and then compares coins, levels
 * and meters. Finished upgrades are also recorded in order through the upgrade event.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/SceneObject.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/economy/EconomyController.h"
#include "game/core/flow/GameController.h"
#include "game/core/player/PlayerData.h"
#include "game/core/workers/WorkerStorageController.h"
#include "tests/support/game/GameCoreFixture.h"

namespace {

using game::PlayerData;
using game::UpgradeTypes;
using game::WorkerStorageController;
using Tamvira::FloatingPoint::ScientificFloat;

class WorkerStorageTest : public testsupport::game::GameCoreTest {
  protected:
    void SetUp() override {
        GameCoreTest::SetUp();
        gameController = &AddGameController();
        calories = &AddCalorieController();
        storage = &engine::SceneObject::Create("WorkerStorage").AddComponent<WorkerStorageController>();
        // Upgrade events are appended in the order they arrive, so a test can check both which
        // upgrades finished and that a refused one raised nothing.
        WorkerStorageController::WorkerStorageUpgradeDone().Subscribe(
            engine::Delegate<UpgradeTypes>::Wrap([this](UpgradeTypes t) { done.push_back(t); }));
    }
    static void SetCoins(float coins) {
        // With 0 as the second argument the amount reads back as the plain number of coins.
        PlayerData::Instance().SetCoinAmount(std::make_shared<ScientificFloat>(coins, 0));
    }
    static double Coins() { return static_cast<double>(*PlayerData::Instance().CoinAmount()); }

    game::GameController* gameController = nullptr;
    game::CalorieController* calories = nullptr;
    WorkerStorageController* storage = nullptr;
    std::vector<UpgradeTypes> done;
};

TEST_F(WorkerStorageTest, TheFirstCapacityStepIsFreeAndSetsTheCapacityThroughTheMeters) {
    SetCoins(0);
    int capacityEvents = 0;
    // Subscribed before Initialize, so the count of 1 further down also shows that Initialize
    // itself raises no capacity change.
    calories->CalorieCapacityChanged().Subscribe(engine::Delegate<>::Wrap([&] { ++capacityEvents; }));
    storage->Initialize();
    ASSERT_EQ(storage->CalorieStorageLevel, 1);

    EXPECT_TRUE(storage->UpgradeCalorieCapacity());
    EXPECT_EQ(Coins(), 0.0);
    EXPECT_EQ(PlayerData::Instance().CalorieStorageLevel(), 2);
    // The level is held both in PlayerData and in the storage's own field; an upgrade has to move
    // the two together.
    EXPECT_EQ(storage->CalorieStorageLevel, 2);
    EXPECT_EQ(calories->CalorieCapacity(), gameController->EconomyController().GetCalorieCapacity(2, false));
    EXPECT_EQ(capacityEvents, 1);

    EXPECT_TRUE(storage->UpgradeEnergyCapacity());
    EXPECT_EQ(PlayerData::Instance().EnergyStorageLevel(), 2);
    EXPECT_EQ(calories->EnergyCapacity(), gameController->EconomyController().GetEnergyCapacity(2));
    EXPECT_EQ(done, (std::vector<UpgradeTypes>{UpgradeTypes::CalorieStorage, UpgradeTypes::EnergyStorage}));
}

TEST_F(WorkerStorageTest, LaterStepsCostTheirPriceAndFailWithoutTheCoins) {
    // Starts at level 2 because the step from level 1 is free and would never test the price.
    PlayerData::Instance().SetCalorieStorageLevel(2);
    storage->Initialize();
    const auto price = gameController->EconomyController().GetCalorieCapacityUpgradePrice(2, false);
    const double priceValue = static_cast<double>(*price);
    ASSERT_GT(priceValue, 0.0);

    // One coin short: the refusal must leave the level alone and raise no upgrade event.
    SetCoins(static_cast<float>(priceValue) - 1.0f);
    EXPECT_FALSE(storage->UpgradeCalorieCapacity());
    EXPECT_EQ(PlayerData::Instance().CalorieStorageLevel(), 2);
    EXPECT_TRUE(done.empty());

    // Ten coins above the price, so ten must remain; the tolerance below absorbs float rounding.
    SetCoins(static_cast<float>(priceValue) + 10.0f);
    EXPECT_TRUE(storage->UpgradeCalorieCapacity());
    EXPECT_NEAR(Coins(), 10.0, 0.01);
    EXPECT_EQ(PlayerData::Instance().CalorieStorageLevel(), 3);

    // The advert variant takes nothing, whatever the coins.
    SetCoins(0);
    storage->UpgradeCalorieCapacityWithAd();
    EXPECT_EQ(Coins(), 0.0);
    EXPECT_EQ(PlayerData::Instance().CalorieStorageLevel(), 4);
}

TEST_F(WorkerStorageTest, MeatOrCandyStorageCapacityTable) {
    // The table does not rise steadily: level 0 holds 4, one more than level 1.
    const std::vector<std::pair<int, int>> cases{{0, 4}, {1, 3}, {2, 10}, {3, 15}};
    for (const auto& [level, capacity] : cases)
        EXPECT_EQ(storage->GetMeatOrCandyStorageCapacity(level), capacity) << "level " << level;
}

TEST_F(WorkerStorageTest, StoragesClampToCapacityAndSellForCoins) {
    PlayerData::Instance().SetSweetStorageLevel(1);
    storage->Initialize();
    // 2.5 fits under the level 1 capacity of 3 and sells for 125, which is 50 coins per candy.
    storage->AddCandyToStorage(2.5f);
    EXPECT_FLOAT_EQ(PlayerData::Instance().StoredCandyAmount(), 2.5f);
    SetCoins(0);
    storage->SellAllCandies();
    EXPECT_NEAR(Coins(), 125.0, 1e-6);
    EXPECT_EQ(PlayerData::Instance().StoredCandyAmount(), 0.0f);

    // Asking for 10 stops at 3, and taking 20 from those 3 stops at 0 rather than going negative.
    storage->AddCandyToStorage(10.0f);
    EXPECT_FLOAT_EQ(PlayerData::Instance().StoredCandyAmount(), 3.0f);
    storage->AddCandyToStorage(-20.0f);
    EXPECT_FLOAT_EQ(PlayerData::Instance().StoredCandyAmount(), 0.0f);

    // The meat level changes after the first Initialize, so a second call follows before its
    // capacity of 10 is relied on.
    PlayerData::Instance().SetMeatStorageLevel(2);
    storage->Initialize();
    storage->AddMeatToStorage(100.0f);
    EXPECT_FLOAT_EQ(PlayerData::Instance().StoredMeatAmount(), 10.0f);
    storage->SellAllMeats();
    // Coins are not reset after the candy sale: 125 plus 10 meat at 50 each gives 625.
    EXPECT_NEAR(Coins(), 625.0, 1e-6);
    EXPECT_EQ(PlayerData::Instance().StoredMeatAmount(), 0.0f);
}

TEST_F(WorkerStorageTest, BarnPriceCurvesAndRewards) {
    // 300, 300 x 1.4 + 1 = 421, 421 x 1.4 + 1 = 590.4 (truncated each level: 590).
    EXPECT_NEAR(static_cast<double>(*storage->GetBarnUpgradePrice(1)), 300.0, 1e-3);
    EXPECT_NEAR(static_cast<double>(*storage->GetBarnUpgradePrice(2)), 421.0, 1e-3);
    EXPECT_NEAR(static_cast<double>(*storage->GetBarnUpgradePrice(3)), 590.4, 1e-2);
    EXPECT_EQ(storage->GetStorageUpgradePrice(3), 590);
    // Out-of-range levels are priced at the ends of the curve instead of recursing without end.
    EXPECT_EQ(storage->GetStorageUpgradePrice(0), 300);
    // Level 90 is the upper end of the curve, so a level of a million costs the same.
    EXPECT_EQ(storage->GetStorageUpgradePrice(1000000), storage->GetStorageUpgradePrice(90));

    EXPECT_EQ(storage->CalculateReward(1), 50);
    EXPECT_EQ(storage->CalculateReward(2), 125);
}

TEST_F(WorkerStorageTest, WorkerAvailabilityFollowsThePriceAndItsCap) {
    SetCoins(0);
    EXPECT_TRUE(storage->IsUpgradeAvailableForWorker(0, false));  // hiring is free
    storage->Initialize();
    const auto price = gameController->EconomyController().GetWorkerUpgradePrice(1, false, false);
    // Without coins the upgrade is available exactly when the economy prices it at nothing, so the
    // check holds whatever price the economy gives.
    EXPECT_EQ(storage->IsUpgradeAvailableForWorker2(), price <= 0);
    SetCoins(1e9f);
    EXPECT_TRUE(storage->IsUpgradeAvailableForWorker2());
    // Neither worker has been upgraded here, so both must give the same answer for the same coins.
    EXPECT_EQ(storage->IsUpgradeAvailableForWorker3(), storage->IsUpgradeAvailableForWorker2());
}

}  // namespace
