#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/Prefs.h"
#include "game/activities/farms/EnergyFarmBehaviour.h"
#include "game/activities/farms/EnergyStatus.h"
#include "game/activities/farms/FarmBehaviour.h"
#include "game/activities/farms/SeedTool.h"
#include "game/activities/map/MapController.h"
#include "game/activities/map/MapRegion.h"
#include "game/activities/minigames/CandyTreeBehaviour.h"
#include "game/core/config/GameConfig.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/flow/GameController.h"
#include "game/core/player/StatKeys.h"
#include "game/core/plots/GridBehaviour.h"
#include "game/core/plots/GridController.h"
#include "game/core/workers/RegionalWorkerController.h"
#include "game/world/avatar/Player.h"
#include "game/world/workers/FarmerAIBehaviour.h"
#include "platform/network/Reachability.h"
#include "tests/support/EngineFixture.h"

namespace {

using game::WorkerCollectTypes;

// The shipped game, booted offline over a save in which the burger worker is hired and the farm row of region
// 1 (barn 4854, crop farm 4855, energy-drink station 4856) and region 2's first row (bridge 4757 to barn
// 4761) may be open.
class RegionContentTest : public testsupport::EngineTest {
  protected:
    void Boot(const std::string& openedGrids) {
        engine::Prefs::SetString(game::StatKeys::OpenedGrids, openedGrids);
        engine::Prefs::SetInt("Region_1:0", 1);
        platform::DefaultReachability::Instance().Script(platform::NetworkReachability::None);
        content::RegisterContent();
        engine::Engine::Boot(content::BootScene);
    }

    static game::GridBehaviour& Plot(int id) {
        auto* grids = engine::SceneObject::FindObjectOfType<game::GridController>(true);
        game::GridBehaviour* plot = grids ? grids->Grids.Find(id) : nullptr;
        if (!plot) throw std::runtime_error("no plot " + std::to_string(id));
        return *plot;
    }
    template <class T>
    static T& On(int plot) {
        T* found = Plot(plot).Object().GetComponentInChildren<T>(true);
        if (!found) throw std::runtime_error("nothing of the kind on plot " + std::to_string(plot));
        return *found;
    }

    static game::FarmerAIBehaviour* Worker(WorkerCollectTypes product, int regionId = 1) {
        game::RegionalWorkerController* region = game::RegionalWorkerController::ForRegion(regionId);
        if (!region) return nullptr;
        engine::Ref<game::WorkerAIBehaviour> worker;
        region->Workers().TryGetValue(product, worker);
        return dynamic_cast<game::FarmerAIBehaviour*>(worker.Get());
    }
};

TEST_F(RegionContentTest, HiredWorkersGoBackToTheirOpenPlotsAtLaunchAndTheDrinkWorkerPours) {
    engine::Prefs::SetInt("Region_1:1", 2);
    engine::Prefs::SetInt("Region_2:2", 1);
    Boot("4749,4849,4850,5951,4854,4855,4856,4757,4758,4759,4760,4761");
    RunFrames(10);
    game::FarmerAIBehaviour* burger = Worker(WorkerCollectTypes::Burger);
    game::FarmerAIBehaviour* drinks = Worker(WorkerCollectTypes::GatoradeCauldron);
    ASSERT_NE(burger, nullptr);
    ASSERT_NE(drinks, nullptr);
    EXPECT_TRUE(burger->Object().ActiveSelf());
    EXPECT_EQ(burger->TargetGridId, 4855);
    ASSERT_TRUE(drinks->Object().ActiveSelf());
    EXPECT_EQ(drinks->TargetGridId, 4856);
    EXPECT_GT(drinks->WorkerSpeed(), burger->WorkerSpeed()) << "each starts at its saved level";
    game::FarmerAIBehaviour* strawberries = Worker(WorkerCollectTypes::Strawberry, 2);
    ASSERT_NE(strawberries, nullptr);
    EXPECT_TRUE(strawberries->Object().ActiveSelf()) << "every region's hires";
    EXPECT_EQ(strawberries->TargetGridId, 4760);

    // The drink worker walks from the barn to the station and starts pouring by itself.
    auto& station = On<game::EnergyFarmBehaviour>(4856);
    bool poured = false;
    for (int i = 0; i < 60 * 30 && !poured; ++i) {
        RunFrames(1);
        const game::EnergyStatus* stage = station.CurrentStatus();
        poured = stage && stage->IsRunning() && drinks->_powderTool->Object().ActiveSelf();
    }
    EXPECT_TRUE(poured);
}

TEST_F(RegionContentTest, AHiredWorkerWhosePlotsAreClosedStaysAtHome) {
    Boot("4749,4849,4850,5951,4854");
    RunFrames(10);
    game::FarmerAIBehaviour* burger = Worker(WorkerCollectTypes::Burger);
    ASSERT_NE(burger, nullptr);
    EXPECT_FALSE(burger->Object().ActiveSelf());
    EXPECT_EQ(engine::Prefs::GetInt("Region_1:0"), 1) << "the hire is kept for when its plot opens";
}

// Region 2 lies east of its bridge, plot 4757, the one plot that joins the two halves of the world. With the
// regional multiplier switched on, the avatar opens the bridge: region 2 unlocks, and region 1's kinds (the
// burger farm on 4855, the gummy-bear tree on 4750 and the drink station on 4856) pay twice, wherever they
// stand; region 2's own strawberry farm and cookie tree wait for a region beyond it.
TEST_F(RegionContentTest, TheAvatarOpensTheSecondRegionsBridgeAndTheRegionalMultiplierReachesAFarmAndATree) {
    engine::Prefs::SetString("settings", R"({"farmRegionCalorieMultiplierEnabled":"True"})");
    Boot("4749,4849,4850,5951,4750,4751,4754,4755,4756,4854,4855,4856");
    RunFrames(90);
    game::MapController* map = game::MapController::Instance();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->IsInitialized());
    game::MapRegion* region2 = nullptr;
    for (const auto& region : map->MapRegions)
        if (region && region->RegionID() == 2) region2 = region.Get();
    ASSERT_NE(region2, nullptr);
    EXPECT_EQ(region2->BridgeGridID(), 4757);
    EXPECT_FALSE(region2->IsUnlocked());

    auto& burgers = On<game::FarmBehaviour>(4855);
    auto& gummies = On<game::CandyTreeBehaviour>(4750);
    auto& drinks = On<game::EnergyFarmBehaviour>(4856);
    auto& strawberries = On<game::FarmBehaviour>(4760);
    auto& cookies = On<game::CandyTreeBehaviour>(4758);
    EXPECT_EQ(strawberries.FarmType, game::FarmType::Strawberry);
    EXPECT_EQ(cookies._candyTreeType, game::CandyTreeType::Oreo);
    const auto multipliers = [&] {
        return std::vector<float>{burgers.CalorieMultiplier(), gummies.CalorieMultiplier(),
                                  drinks.CalorieMultiplier(), strawberries.CalorieMultiplier(),
                                  cookies.CalorieMultiplier()};
    };
    EXPECT_EQ(multipliers(), (std::vector<float>{1, 1, 1, 1, 1}));
    EXPECT_FALSE(Plot(4758).IsAtLeastOneNeighborOpen()) << "nothing of region 2 is offered before its bridge";

    // The bridge's last ten energy; the avatar walks onto it.
    game::GridBehaviour& bridge = Plot(4757);
    bridge.RequiredMoney = 10.0f;
    game::CalorieController::Instance()->SetEnergy(15.0f);
    engine::Transform& avatar = game::GameController::Instance()->Player()->GetTransform();
    avatar.SetPosition(game::GridController::CalculateWorldPosition(4757) + game::GameConfig::PlayerOffset);
    for (int i = 0; i < 60 * 10 && !region2->IsUnlocked(); ++i) RunFrames(1);
    EXPECT_TRUE(bridge.IsOpen());
    ASSERT_TRUE(region2->IsUnlocked()) << "once the plot manager has announced the opening";
    EXPECT_EQ(multipliers(), (std::vector<float>{2, 2, 2, 1, 1}));
    EXPECT_TRUE(Plot(4758).IsAtLeastOneNeighborOpen());
}

}  // namespace
