/*
 * Works the seed points of crop farms directly and checks what the farms make of it: when a step
 * completes, how partners follow, and what is read from and written to the preferences. A test
 * adds its farms, and InitializeGame then makes them load or create their records. Where a step
 * has to complete through its points, the test runs time before it checks. Saving, resetting and
 * unlocking a region are triggered by raising the static events the farms listen to.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/json/JsonUtility.h"
#include "engine/prefs/Prefs.h"
#include "game/activities/farms/FarmBehaviour.h"
#include "game/activities/farms/FarmerBehaviour.h"
#include "game/activities/farms/SeedPoint.h"
#include "game/activities/map/MapController.h"
#include "game/core/finish/FinishController.h"
#include "game/core/jobs/GameStatePersistencyController.h"
#include "game/core/plots/GridBehaviour.h"
#include "game/screens/guidance/NavigationTutorialTarget.h"
#include "tests/support/game/farms/FarmScene.h"

namespace {

using namespace game;
using testsupport::game::FarmSceneTest;
using S = SeedStatus;
using W = FarmWorkingType;

class CropFarmTest : public FarmSceneTest {
  protected:
    // The step is read when the event is raised, and by then the farm has moved on: finishing Sow
    // is heard as Water. The list is captured by reference, so it must outlive the last completion
    // the farm can announce.
    static void Completions(FarmBehaviour& farm, std::vector<W>& heard) {
        farm.FarmWorkCompleted().Subscribe(engine::Delegate<BaseFarmBehaviour*>::Wrap(
            [&heard](BaseFarmBehaviour* f) { heard.push_back(f->CurrentWorkingType()); }));
    }
};

// The rows sit on both sides of the sizes where the allowance grows: from 9 to 10 points it goes
// from 1 to 2, from 19 to 20 points from 2 to 3. With 20 points, sixteen sown leave four and the
// farm stays at Sow; the seventeenth leaves three and moves it to Water.
TEST_F(CropFarmTest, StepCompletesWhenTheBedIsWithinItsThreshold) {
    struct Row {
        int points;
        int allowed;
    };
    const std::vector<Row> rows = {{2, 1}, {9, 1}, {10, 2}, {19, 2}, {20, 3}};
    std::vector<FarmBehaviour*> farms;
    for (std::size_t i = 0; i < rows.size(); ++i)
        farms.push_back(&AddFarm(304 + static_cast<int>(i), rows[i].points));
    InitializeGame();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(testing::Message() << row.points << " points");
        FarmBehaviour& farm = *farms[i];
        EXPECT_EQ(FarmBehaviour::AllowedRemaining(farm._autoCompleteTreshold, row.points), row.allowed);
        std::vector<W> heard;
        Completions(farm, heard);
        // One point more than the threshold leaves undone: nothing completes yet.
        const int beforeLast = row.points - row.allowed - 1;
        for (int p = 0; p < beforeLast - 1; ++p) farm.SeedPoints()[p]->PrepareSeed(nullptr, true, false);
        if (beforeLast >= 1) {
            farm.SeedPoints()[beforeLast - 1]->PrepareSeed(nullptr, false, true);
            Run(1.3);
            EXPECT_EQ(farm.CurrentWorkingType(), W::Sow);
        }
        farm.SeedPoints()[beforeLast]->PrepareSeed(nullptr, false, true);
        Run(1.3);
        EXPECT_EQ(heard, std::vector<W>{W::Water});
        // Points that were never worked are sown too: completing the step fills the rest of the
        // bed.
        EXPECT_EQ(Statuses(farm), std::vector<S>(row.points, S::Seed));
    }
}

// Nine points allow one to be left, and seven are sown up front, so point 7 alone is enough to
// complete Sow. The growth of point 8 then ends under Water, where it must neither announce a
// second completion nor carry the farm further.
TEST_F(CropFarmTest, AGrowthEndingAfterItsStepCompletedDoesNotCompleteTheNext) {
    FarmBehaviour& farm = AddFarm(304, 9);
    InitializeGame();
    SetBed(farm, std::vector<S>(7, S::Seed));
    std::vector<W> heard;
    Completions(farm, heard);
    farm.SeedPoints()[7]->PrepareSeed(nullptr, false, true);
    farm.SeedPoints()[8]->PrepareSeed(nullptr, false, true);
    Run(1.3);
    EXPECT_EQ(heard, std::vector<W>{W::Water});
    EXPECT_EQ(farm.CurrentWorkingType(), W::Water);
}

// Two points allow one to be left, so working point 0 alone completes each step. The goal must
// stay open after Sow and Water.
TEST_F(CropFarmTest, OnlyACompletedHarvestFulfilsTheFarmsGuideGoal) {
    FarmBehaviour& farm = AddFarm(304, 2);
    auto& goal = farm.Object().AddComponent<NavigationTutorialTarget>();
    farm.NavigationTutorialTarget = &goal;
    InitializeGame();
    const std::vector<std::pair<void (SeedPoint::*)(FarmerBehaviour*, bool, bool), bool>> steps = {
        {&SeedPoint::PrepareSeed, false}, {&SeedPoint::PreparePlant, false}, {&SeedPoint::Harvest, true}};
    for (const auto& [work, fulfilled] : steps) {
        (farm.SeedPoints()[0].Get()->*work)(nullptr, false, true);
        Run(1.3);
        EXPECT_EQ(goal.Completed, fulfilled);
    }
    EXPECT_EQ(farm.CurrentWorkingType(), W::Sow);
}

// Four points allow one to be left. With one empty point in the partial bed both partners follow
// the farm to Water; with two, neither moves, not even the one whose bed is full.
TEST_F(CropFarmTest, PartnersWithinTheThresholdMoveOnSilently) {
    for (const auto& [lastEmpty, moved] : std::vector<std::pair<int, bool>>{{1, true}, {2, false}}) {
        SCOPED_TRACE(testing::Message() << lastEmpty << " empty points among the partners");
        // Ids 314 to 316, then 324 to 326: the farms of the first pass still exist in the second.
        FarmBehaviour& farm = AddFarm(304 + lastEmpty * 10, 2);
        FarmBehaviour& full = AddFarm(305 + lastEmpty * 10, 4);
        FarmBehaviour& partial = AddFarm(306 + lastEmpty * 10, 4);
        farm.SynchronizedFarms = {&full, &partial};
        InitializeGame();
        SetBed(full, std::vector<S>(4, S::Seed));
        SetBed(partial, std::vector<S>(4 - lastEmpty, S::Seed));
        std::vector<W> heard;
        Completions(full, heard);
        Completions(partial, heard);
        farm.SeedPoints()[0]->PrepareSeed(nullptr, false, true);
        Run(1.3);
        EXPECT_EQ(farm.CurrentWorkingType(), W::Water);
        EXPECT_TRUE(heard.empty());
        EXPECT_EQ(full.CurrentWorkingType(), moved ? W::Water : W::Sow);
        EXPECT_EQ(partial.CurrentWorkingType(), moved ? W::Water : W::Sow);
        EXPECT_EQ(Statuses(partial)[3], moved ? S::Seed : S::Empty);
    }
}

// Two points share z = 1, so x puts 1 before 3; the point at z = 5 comes last although its x is
// the smallest. The points are moved after the setup, so the path has to follow where they stand
// now.
TEST_F(CropFarmTest, CombinedBedIsSortedByZThenX) {
    FarmBehaviour& farm = AddFarm(304, 2);
    FarmBehaviour& partner = AddFarm(305, 1);
    Partner(farm, partner);
    InitializeGame();
    farm.SeedPoints()[0]->GetTransform().SetPosition({0, 0, 5});
    farm.SeedPoints()[1]->GetTransform().SetPosition({3, 0, 1});
    partner.SeedPoints()[0]->GetTransform().SetPosition({1, 0, 1});
    EXPECT_EQ(farm.GetMovementPath(), (std::vector<engine::Vector3>{{1, 0, 1}, {3, 0, 1}, {0, 0, 5}}));
    EXPECT_EQ(partner.SyncSeedPoints().size(), 3u);
}

// A status of 0 is Empty, 1 Seed and 2 Plant, and step 1 is Water. Farm 304 takes bed and step
// from the stored text; farm 305 has no record and writes an empty one during setup.
TEST_F(CropFarmTest, RecordRoundTrip) {
    const std::string stored =
        R"({"Id":"FarmBehaviour_304","SeedStatusArray":[1,1,2,1],"FarmWorkingType":1})";
    engine::Prefs::SetString("FarmBehaviour_304", stored);
    FarmBehaviour& restored = AddFarm(304, 4);
    FarmBehaviour& fresh = AddFarm(305, 2);
    InitializeGame();
    EXPECT_EQ(Statuses(restored), (std::vector<S>{S::Seed, S::Seed, S::Plant, S::Seed}));
    EXPECT_EQ(restored.CurrentWorkingType(), W::Water);
    EXPECT_EQ(engine::Prefs::GetString("FarmBehaviour_305"),
              R"({"Id":"FarmBehaviour_305","SeedStatusArray":[0,0],"FarmWorkingType":0})");

    // These flags sow the point without completing the step, though one of two points would be
    // enough. ChangeFarmWorkingType then moves the step alone and fills nothing, which gives [0,1]
    // at step 1.
    fresh.SeedPoints()[1]->PrepareSeed(nullptr, true, false);
    fresh.ChangeFarmWorkingType();
    GameStatePersistencyController::SavingRequired().Raise();
    EXPECT_EQ(engine::Prefs::GetString("FarmBehaviour_304"), stored);
    EXPECT_EQ(engine::Prefs::GetString("FarmBehaviour_305"),
              R"({"Id":"FarmBehaviour_305","SeedStatusArray":[0,1],"FarmWorkingType":1})");
    EXPECT_EQ(Warnings("FarmBehaviour"), 0);
}

// A record that makes no sense gives way to an empty bed at Sow, while one whose step is already
// over moves on to the next. Four sown points at step 0 keep their bed and go to Water; four empty
// points at step 2 have nothing left to harvest and go to Sow.
TEST_F(CropFarmTest, RecordsThatDoNotFitTheFarm) {
    struct Row {
        const char* name;
        std::string text;
        std::vector<S> bed;
        W step;
        const char* warning;
    };
    const std::vector<S> empty(4, S::Empty);
    const std::vector<Row> rows = {
        {"shorter", R"({"Id":"FarmBehaviour_304","SeedStatusArray":[1,1],"FarmWorkingType":1})", empty,
         W::Sow, "holds 2 seed points instead of 4"},
        {"longer", R"({"Id":"FarmBehaviour_304","SeedStatusArray":[1,1,1,1,1],"FarmWorkingType":1})", empty,
         W::Sow, "holds 5 seed points instead of 4"},
        {"unknown step", R"({"Id":"FarmBehaviour_304","SeedStatusArray":[1,1,1,1],"FarmWorkingType":3})",
         empty, W::Sow, "unknown step 3"},
        {"unknown status", R"({"Id":"FarmBehaviour_304","SeedStatusArray":[1,7,1,1],"FarmWorkingType":1})",
         empty, W::Sow, "unknown seed status 7"},
        {"another farm's", R"({"Id":"FarmBehaviour_999","SeedStatusArray":[1,1,1,1],"FarmWorkingType":1})",
         empty, W::Sow, "belongs to"},
        {"unreadable", R"({"Id":"FarmBehaviour_304","SeedStatusArray":[1,)", empty, W::Sow, "cannot be read"},
        {"water with nothing sown",
         R"({"Id":"FarmBehaviour_304","SeedStatusArray":[0,0,0,0],"FarmWorkingType":1})", empty, W::Sow,
         "can never complete the Water step"},
        {"harvest with nothing grown",
         R"({"Id":"FarmBehaviour_304","SeedStatusArray":[0,0,0,0],"FarmWorkingType":2})", empty, W::Sow,
         "has finished the Harvest step"},
        {"sowing already done",
         R"({"Id":"FarmBehaviour_304","SeedStatusArray":[1,1,1,1],"FarmWorkingType":0})",
         std::vector<S>(4, S::Seed), W::Water, "has finished the Sow step"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Warnings from earlier rows stay in the count, so only the difference belongs to this
        // row.
        const int before = Warnings(row.warning);
        engine::Prefs::SetString("FarmBehaviour_304", row.text);
        FarmBehaviour& farm = AddFarm(304, 4);
        InitializeGame();
        EXPECT_EQ(Statuses(farm), row.bed);
        EXPECT_EQ(farm.CurrentWorkingType(), row.step);
        EXPECT_EQ(Warnings(row.warning) - before, 1);
        // What is stored now is the farm as it stands.
        const auto saved =
            engine::JsonUtility::FromJson<PlantFarmStateData>(engine::Prefs::GetString("FarmBehaviour_304"));
        EXPECT_EQ(saved.SeedStatusArray, row.bed);
        EXPECT_EQ(saved.FarmWorkingType, row.step);
        // Clears the plot for the next row, which adds farm 304 again; the frame lets the
        // destruction take effect first.
        engine::SceneObject::Destroy(farm.ParentGridBehaviour->Object());
        RunFrames(1, 0.02);
    }
}

// No time is run after the event, so bed, step, shown plant and state data must all be reset
// inside the call itself.
TEST_F(CropFarmTest, JourneyResetEmptiesTheBedAtOnce) {
    FarmBehaviour& farm = AddFarm(304, 3);
    InitializeGame();
    SetBed(farm, {S::Plant, S::Seed, S::Plant});
    farm.ChangeFarmWorkingType();
    FinishController::Reset().Raise();
    EXPECT_EQ(Statuses(farm), std::vector<S>(3, S::Empty));
    EXPECT_EQ(farm.CurrentWorkingType(), W::Sow);
    EXPECT_FALSE(farm.SeedPoints()[0]->PlantObject->ActiveSelf());
    EXPECT_EQ(farm.FarmState()->StateData()->SeedStatusArray, std::vector<S>(3, S::Empty));
}

// The event for Burger leaves a Pizza farm at 1 in both passes, and the one for Pizza gives 3 only
// with the switch on.
TEST_F(CropFarmTest, RegionalMultiplierOnlyWithTheRemoteSwitch) {
    for (bool enabled : {false, true}) {
        SCOPED_TRACE(enabled);
        SetRemote({{"farmRegionCalorieMultiplierEnabled", enabled ? "True" : "False"}});
        FarmBehaviour& farm = AddFarm(enabled ? 305 : 304, 2, FarmType::Pizza);
        InitializeGame();
        MapController::RegionFarmUnlocked().Raise(FarmType::Burger, 3.0f);
        EXPECT_EQ(farm.CalorieMultiplier(), 1.0f);
        MapController::RegionFarmUnlocked().Raise(FarmType::Pizza, 3.0f);
        EXPECT_EQ(farm.CalorieMultiplier(), enabled ? 3.0f : 1.0f);
        engine::SceneObject::Destroy(farm.Object());
        RunFrames(1, 0.02);
    }
}

TEST_F(CropFarmTest, EveryStaticListenerGoesWithTheFarmAndFarmer) {
    SetRemote({{"farmRegionCalorieMultiplierEnabled", "True"}});
    FarmBehaviour& farm = AddFarm(304, 2);
    InitializeGame();
    FarmerBehaviour& farmer = AddFarmer();
    farm.EnterFarmArea(&farmer);
    GridBehaviour& plot = *farm.ParentGridBehaviour;
    // These first counts prove that the listeners were there, so the zeros below cannot come from
    // a farm that never subscribed.
    EXPECT_GT(SeedPoint::SeedStatusChanged().Count(), 0u);
    EXPECT_GT(SeedPoint::HarvestDone().Count(), 0u);
    EXPECT_GT(FinishController::Reset().Count(), 0u);
    EXPECT_GT(MapController::RegionFarmUnlocked().Count(), 0u);
    EXPECT_GT(GameStatePersistencyController::SavingRequired().Count(), 0u);
    EXPECT_GT(plot.GridPrepared().Count(), 0u);

    engine::SceneObject::Destroy(farm.Object());
    engine::SceneObject::Destroy(farmer.Object());
    RunFrames(1, 0.02);
    EXPECT_EQ(SeedPoint::SeedStatusChanged().Count(), 0u);
    EXPECT_EQ(SeedPoint::HarvestDone().Count(), 0u);
    EXPECT_EQ(FinishController::Reset().Count(), 0u);
    EXPECT_EQ(MapController::RegionFarmUnlocked().Count(), 0u);
    EXPECT_EQ(GameStatePersistencyController::SavingRequired().Count(), 0u);
    EXPECT_EQ(plot.GridPrepared().Count(), 0u);
    // These calls must reach nobody; a listener left behind would run on a destroyed object.
    GameStatePersistencyController::SavingRequired().Raise();
    FinishController::Reset().Raise();
}

}  // namespace
