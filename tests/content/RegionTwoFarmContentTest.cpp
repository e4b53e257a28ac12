/*
 * Follows a hired strawberry worker through one full round, from the field to the barn and back
 * towards the field. The fixture prepares the save and boots; the test then finds farm, worker and
 * barn, and gathers evidence frame by frame, because the tools and the walk to storage show only
 * while the worker is busy with them.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/Prefs.h"
#include "game/activities/farms/FarmBehaviour.h"
#include "game/activities/farms/HarvestTool.h"
#include "game/activities/farms/SeedTool.h"
#include "game/activities/farms/WaterTool.h"
#include "game/core/player/StatKeys.h"
#include "game/core/plots/GridBehaviour.h"
#include "game/core/plots/GridController.h"
#include "game/core/workers/RegionalWorkerController.h"
#include "game/world/buildings/BarnBuildingBehaviour.h"
#include "game/world/workers/FarmerAIBehaviour.h"
#include "platform/network/Reachability.h"
#include "tests/support/EngineFixture.h"

namespace {

using game::AIStates;
using game::WorkerCollectTypes;

// The shipped game, booted offline over a save in which region 2's first row is open (bridge 4757, cookie
// tree 4758, 4759, strawberry farm 4760, barn 4761) and its strawberry worker is hired.
class RegionTwoFarmContentTest : public testsupport::EngineTest {
  protected:
    // Boot comes last, because the open plots and the hire have to be in the save when the game
    // launches.
    void SetUp() override {
        EngineTest::SetUp();
        engine::Prefs::SetString(game::StatKeys::OpenedGrids, "4749,4849,4850,5951,4757,4758,4759,4760,4761");
        // Region 2, product number 2, which is the strawberry worker; the value 1 is its saved
        // level.
        engine::Prefs::SetInt("Region_2:2", 1);
        platform::DefaultReachability::Instance().Script(platform::NetworkReachability::None);
        content::RegisterContent();
        engine::Engine::Boot(content::BootScene);
    }
};

TEST_F(RegionTwoFarmContentTest, TheStrawberryWorkerFarmsItsFieldAndHandsTheCropInAtItsRegionsBarn) {
    RunFor(1.0, 0.02);
    auto* grids = engine::SceneObject::FindObjectOfType<game::GridController>(true);
    ASSERT_NE(grids, nullptr);
    game::GridBehaviour* plot = grids->Grids.Find(4760);
    ASSERT_NE(plot, nullptr);
    auto* farm = plot->Object().GetComponentInChildren<game::FarmBehaviour>(true);
    ASSERT_NE(farm, nullptr);
    EXPECT_EQ(farm->FarmType, game::FarmType::Strawberry);

    game::RegionalWorkerController* region = game::RegionalWorkerController::ForRegion(2);
    ASSERT_NE(region, nullptr);
    engine::Ref<game::WorkerAIBehaviour> hired;
    // A successful lookup shows that region 2 has a worker for this product, and fills the
    // reference passed in.
    ASSERT_TRUE(region->Workers().TryGetValue(WorkerCollectTypes::Strawberry, hired));
    auto* worker = dynamic_cast<game::FarmerAIBehaviour*>(hired.Get());
    ASSERT_NE(worker, nullptr);
    EXPECT_TRUE(worker->Object().ActiveSelf());
    EXPECT_EQ(worker->TargetGridId, 4760);
    game::BarnBuildingBehaviour* barn = region->Barn.Get();
    ASSERT_NE(barn, nullptr);

    // It sows, waters and harvests the field with its own tools, then carries the crop to the barn.
    std::set<std::string> tools;
    bool carried = false;
    // The limit is 6000 frames of 0.02 seconds, or 120 seconds of game time; the first strawberry
    // in the barn ends the loop sooner.
    for (int i = 0; i < 50 * 120 && barn->GetBarnCollectAmount(WorkerCollectTypes::Strawberry) == 0; ++i) {
        RunFrames(1, 0.02);
        const game::FarmTool* held[] = {worker->_seedTool.Get(), worker->_waterTool.Get(),
                                        worker->_harvestTool.Get()};
        // A tool counts only while it is active in the hierarchy, that is, when its parents are
        // active too. The set keeps each name once however many frames the tool is out, so the
        // three tools need three different names for the count below to reach 3.
        for (const game::FarmTool* tool : held)
            if (tool && tool->Object().ActiveInHierarchy()) tools.insert(tool->Object().Name());
        // Latched, since the worker may have left this state by the time the barn's amount is seen
        // to change.
        carried = carried || worker->State == AIStates::RunningToStorage;
    }
    EXPECT_EQ(tools.size(), 3u);
    EXPECT_TRUE(carried);
    EXPECT_GT(barn->GetBarnCollectAmount(WorkerCollectTypes::Strawberry), 0);
    // The barn keeps a separate amount for each product, so the crop must not show up under
    // another one.
    EXPECT_EQ(barn->GetBarnCollectAmount(WorkerCollectTypes::Pig), 0);
    // Gives the worker a few frames after the delivery to change state.
    RunFrames(5, 0.02);
    EXPECT_EQ(worker->State, AIStates::RunningToTarget) << "back to the field";
}

}  // namespace
