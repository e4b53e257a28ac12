#include <gtest/gtest.h>

#include <string>

#include "content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/Prefs.h"
#include "game/core/player/StatKeys.h"
#include "game/core/workers/RegionalWorkerController.h"
#include "game/world/workers/FarmerAIBehaviour.h"
#include "platform/network/Reachability.h"
#include "tests/support/EngineFixture.h"

namespace {

using game::WorkerCollectTypes;

// The shipped game, booted offline over a save in which the farm row of region 1 (barn 4854, crop farm 4855,
// energy-drink station 4856) may be open and the burger worker is hired.
class RegionContentTest : public testsupport::EngineTest {
  protected:
    void Boot(const std::string& openedGrids) {
        engine::Prefs::SetString(game::StatKeys::OpenedGrids, openedGrids);
        engine::Prefs::SetInt("Region_1:0", 1);
        platform::DefaultReachability::Instance().Script(platform::NetworkReachability::None);
        content::RegisterContent();
        engine::Engine::Boot(content::BootScene);
    }

    static game::FarmerAIBehaviour* Worker(WorkerCollectTypes product) {
        game::RegionalWorkerController* region = game::RegionalWorkerController::ForRegion(1);
        if (!region) return nullptr;
        engine::Ref<game::WorkerAIBehaviour> worker;
        region->Workers().TryGetValue(product, worker);
        return dynamic_cast<game::FarmerAIBehaviour*>(worker.Get());
    }
};

TEST_F(RegionContentTest, AHiredWorkerGoesBackToItsOpenPlotAtLaunch) {
    Boot("4749,4849,4850,5951,4854,4855,4856");
    RunFrames(10);
    game::FarmerAIBehaviour* burger = Worker(WorkerCollectTypes::Burger);
    ASSERT_NE(burger, nullptr);
    EXPECT_TRUE(burger->Object().ActiveSelf());
    EXPECT_EQ(burger->TargetGridId, 4855);
    EXPECT_NE(burger->CurrentState(), nullptr) << "sent to work";
}

TEST_F(RegionContentTest, AHiredWorkerWhosePlotsAreClosedStaysAtHome) {
    Boot("4749,4849,4850,5951,4854");
    RunFrames(10);
    game::FarmerAIBehaviour* burger = Worker(WorkerCollectTypes::Burger);
    ASSERT_NE(burger, nullptr);
    EXPECT_FALSE(burger->Object().ActiveSelf());
    EXPECT_EQ(engine::Prefs::GetInt("Region_1:0"), 1) << "the hire is kept for when its plot opens";
}

}  // namespace
