/*
 * Follows a hired pig worker from launch to its first delivery, to show that pen, worker and barn
 * work together in the booted game. The fixture prepares the save and boots; the test looks the
 * parts up in the scene, then steps frames and watches, without steering the worker.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/Prefs.h"
#include "game/activities/pens/AnimalFarmBehaviour.h"
#include "game/core/player/StatKeys.h"
#include "game/core/plots/GridBehaviour.h"
#include "game/core/plots/GridController.h"
#include "game/core/workers/RegionalWorkerController.h"
#include "game/world/buildings/BarnBuildingBehaviour.h"
#include "game/world/workers/AttackerAIBehaviour.h"
#include "platform/network/Reachability.h"
#include "tests/support/EngineFixture.h"

namespace {

using game::AIStates;
using game::WorkerCollectTypes;

// The shipped game, booted offline over a save in which region 2's bridge, barn (4761) and pig pen (4861)
// are open and its pig worker is hired.
class PenContentTest : public testsupport::EngineTest {
  protected:
    // The save, the network state and the content must be in place before Boot, since the test
    // checks what the launch makes of them.
    void SetUp() override {
        EngineTest::SetUp();
        engine::Prefs::SetString(game::StatKeys::OpenedGrids, "4749,4849,4850,5951,4757,4761,4861");
        // The key joins the region id and the product's number, here 0 for pigs; the value is the
        // worker's saved level.
        engine::Prefs::SetInt("Region_2:0", 1);
        platform::DefaultReachability::Instance().Script(platform::NetworkReachability::None);
        content::RegisterContent();
        engine::Engine::Boot(content::BootScene);
    }
};

TEST_F(PenContentTest, RegionTwosPigWorkerWorksItsPenFromLaunchToTheBarn) {
    RunFor(1.0, 0.02);
    auto* grids = engine::SceneObject::FindObjectOfType<game::GridController>(true);
    ASSERT_NE(grids, nullptr);
    game::GridBehaviour* plot = grids->Grids.Find(4861);
    ASSERT_NE(plot, nullptr);
    auto* pen = plot->Object().GetComponentInChildren<game::AnimalFarmBehaviour>(true);
    ASSERT_NE(pen, nullptr);
    EXPECT_EQ(pen->AnimalFarmType(), game::AnimalType::Pig);
    EXPECT_EQ(pen->FeedingTroughs().size(), 4u);
    EXPECT_EQ(pen->Animals().size(), 4u);

    game::RegionalWorkerController* region = game::RegionalWorkerController::ForRegion(2);
    ASSERT_NE(region, nullptr);
    engine::Ref<game::WorkerAIBehaviour> hired;
    ASSERT_TRUE(region->Workers().TryGetValue(WorkerCollectTypes::Pig, hired));
    // The table holds workers by their base type, while Farm() is read from this one below.
    auto* worker = dynamic_cast<game::AttackerAIBehaviour*>(hired.Get());
    ASSERT_NE(worker, nullptr);
    EXPECT_TRUE(worker->Object().ActiveSelf());
    EXPECT_EQ(worker->TargetGridId, 4861);
    EXPECT_EQ(worker->State, AIStates::RunningToTarget);
    // It fills the four troughs, chases the fed pigs and carries their meat to the barn.
    game::BarnBuildingBehaviour* barn = region->Barn.Get();
    ASSERT_NE(barn, nullptr);
    bool fed = false;
    // At 0.02 seconds a frame, 3000 frames allow 60 seconds of game time. The loop ends early at
    // the first meat in the barn.
    for (int i = 0; i < 3000 && barn->GetBarnCollectAmount(WorkerCollectTypes::Pig) == 0; ++i) {
        RunFrames(1, 0.02);
        // Remembered once seen, as the troughs need not still be full when the loop ends.
        fed = fed || pen->FilledFeedingTroughCount() == 4;
    }
    EXPECT_TRUE(fed);
    EXPECT_EQ(worker->Farm(), pen);
    // The loop stops on the first frame with a nonzero amount, so 4 also means that the meat of
    // all four pigs was counted by that frame.
    EXPECT_EQ(barn->GetBarnCollectAmount(WorkerCollectTypes::Pig), 4);
    EXPECT_EQ(pen->HarvestableAnimalCount(), 0);
}

}  // namespace
