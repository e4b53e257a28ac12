/*
 * Plays one full crop cycle in the built world, the way a player would: walk in, click the start
 * panel, walk the row, wait for growth. Sowing and watering happen in the first world; then the
 * state is saved, the world is loaded again and the harvest is done from the restored bed. The
 * fixture's farm, farmer, panel and avatar always belong to the latest LoadFarmWorld. Balances
 * taken at the start are compared at the end, so they span the reload.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/prefs/Prefs.h"
#include "game/activities/farms/FarmBehaviour.h"
#include "game/activities/farms/HarvestTool.h"
#include "game/activities/farms/PlayerFarmerBehaviour.h"
#include "game/activities/farms/SeedPoint.h"
#include "game/activities/farms/SeedTool.h"
#include "game/activities/farms/WaterTool.h"
#include "game/activities/minigames/MiniGameController.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/jobs/GameStatePersistencyController.h"
#include "game/core/player/PlayerData.h"
#include "game/world/animals/FarmFoodBehaviour.h"
#include "game/world/avatar/Player.h"
#include "tests/support/game/farms/FarmWorld.h"

namespace {

using namespace game;
using S = SeedStatus;
using W = FarmWorkingType;

class FarmPlayTest : public testsupport::game::FarmWorldTest {
  protected:
    // Lists the statuses in the order of the farm's points, so a whole bed can be compared at
    // once.
    std::vector<S> Bed() const {
        std::vector<S> bed;
        for (const auto& point : farm->SeedPoints()) bed.push_back(point->SeedStatus());
        return bed;
    }
    // Walks over the row and back, then waits for the growth to end.
    void WorkTheRow() {
        // The way back ends at 497.5, the spot where the panel opens, so the avatar is still in
        // the area when the next step is offered.
        WalkTo(502.5f);
        WalkTo(497.5f);
        Steps(70);
    }
    // The preference key is the same text as the Id inside the record.
    std::string Record() const { return engine::Prefs::GetString("FarmBehaviour_4750"); }
};

TEST_F(FarmPlayTest, AvatarSowsWatersAndHarvestsThroughTheStartPanelAndARestartKeepsTheBed) {
    LoadFarmWorld();
    // Loading alone already leaves a record: three empty points (0) at Sow (0).
    EXPECT_EQ(Record(), R"({"Id":"FarmBehaviour_4750","SeedStatusArray":[0,0,0],"FarmWorkingType":0})");
    // Taken before any work, so the end of the test can show that the harvest changes calories but
    // neither coins nor energy.
    const double coins = static_cast<double>(*PlayerData::Instance().CoinAmount());
    const float energy = world.Calories->Energy();
    const float calories = world.Calories->Calorie();

    StandBesideFarm();
    // Standing beside the farm is not enough; the panel opens on walking into the area.
    EXPECT_FALSE(panelContainer->ActiveSelf());
    WalkTo(497.5f);
    EXPECT_TRUE(panelContainer->ActiveSelf());
    EXPECT_EQ(Dispatcher().ActiveMinigame(), farmer);
    EXPECT_EQ(Dispatcher().CurrentMinigame(), MiniGames::Farm);
    EXPECT_EQ(farmer->RewardedReason(), "Farm-Sow");

    ClickStart();
    EXPECT_TRUE(Avatar().SeedTool->Object().ActiveSelf());
    EXPECT_TRUE(farmer->IsMiniGameActive());
    WorkTheRow();
    EXPECT_EQ(Bed(), std::vector<S>(3, S::Seed));
    EXPECT_EQ(farm->CurrentWorkingType(), W::Water);
    // The step is through: the tool is away and the panel offers watering.
    EXPECT_FALSE(Avatar().SeedTool->Object().ActiveSelf());
    EXPECT_FALSE(farmer->IsMiniGameActive());
    EXPECT_TRUE(panelContainer->ActiveSelf());
    EXPECT_EQ(farmer->RewardedReason(), "Farm-Water");

    ClickStart();
    EXPECT_TRUE(Avatar().WaterTool->Object().ActiveSelf());
    WorkTheRow();
    EXPECT_EQ(Bed(), std::vector<S>(3, S::Plant));
    EXPECT_EQ(farm->CurrentWorkingType(), W::Harvest);

    // Raising the event writes the record at once. Status 2 is Plant and step 2 is Harvest,
    // matching the bed checked just before.
    GameStatePersistencyController::SavingRequired().Raise();
    EXPECT_EQ(Record(), R"({"Id":"FarmBehaviour_4750","SeedStatusArray":[2,2,2],"FarmWorkingType":2})");

    // The second load must get its bed from the record, since nothing is sown in the new world.
    // The panel then offers the harvest straight away.
    LoadFarmWorld();
    EXPECT_EQ(Bed(), std::vector<S>(3, S::Plant));
    EXPECT_EQ(farm->CurrentWorkingType(), W::Harvest);
    StandBesideFarm();
    WalkTo(497.5f);
    EXPECT_EQ(farmer->RewardedReason(), "Farm-Harvest");
    ClickStart();
    EXPECT_TRUE(Avatar().HarvestTool->Object().ActiveSelf());
    WorkTheRow();
    EXPECT_EQ(Bed(), std::vector<S>(3, S::Empty));
    EXPECT_EQ(farm->CurrentWorkingType(), W::Sow);

    // A whole harvest of a lone burger farm pays the burger yield, spread over the units of its points.
    const int yield = world.Calories->GetBurgerFarmCalorie(PlayerData::Instance().CalorieStorageLevel());
    // The yield arrives as many fractions, so the sum is compared with a small tolerance.
    EXPECT_NEAR(world.Calories->Calorie() - calories, static_cast<float>(yield), 0.01f);
    EXPECT_EQ(static_cast<double>(*PlayerData::Instance().CoinAmount()), coins);
    EXPECT_EQ(world.Calories->Energy(), energy);
    GameStatePersistencyController::SavingRequired().Raise();
    EXPECT_EQ(Record(), R"({"Id":"FarmBehaviour_4750","SeedStatusArray":[0,0,0],"FarmWorkingType":0})");
    // The thrown produce picks itself up and goes back to the pool.
    Steps(100);
    // Passing true brings in inactive objects as well, which is where pooled produce is found. The
    // check after the loop keeps it from passing merely because nothing was thrown.
    for (FarmFoodBehaviour* produce : engine::SceneObject::FindObjectsOfType<FarmFoodBehaviour>(true))
        EXPECT_FALSE(produce->Object().ActiveInHierarchy()) << produce->Object().Name();
    EXPECT_FALSE(engine::SceneObject::FindObjectsOfType<FarmFoodBehaviour>(true).empty());

    // Leaving puts everything away.
    WalkTo(495.0f);
    // At 495 the avatar is outside the area, so the panel closes and no minigame stays current.
    EXPECT_FALSE(panelContainer->ActiveSelf());
    EXPECT_EQ(Dispatcher().CurrentMinigame(), MiniGames::None);
}

}  // namespace
