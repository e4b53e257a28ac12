/*
 * Exercises the rules farms follow before a character works on them: the order of the steps, how a
 * group settles on one step, when a farm becomes ready and how a newly opened farm joins its
 * partners. The tests on BaseSyncFarmBehavior create bare farms and set FarmReady by hand. Those
 * on FarmBehaviour go through AddFarm and the game's initialised flag, because readiness and the
 * group's state depend on that order. Logged warnings tell a real answer from the fallback to Sow.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/activities/farms/BaseSyncFarmBehavior.h"
#include "game/activities/farms/FarmBehaviour.h"
#include "game/activities/farms/SeedPoint.h"
#include "game/core/flow/GameController.h"
#include "game/core/plots/GridBehaviour.h"
#include "tests/support/game/farms/FarmScene.h"

namespace {

using namespace game;
using testsupport::game::FarmSceneTest;
using testsupport::game::TestCharacter;

class FarmBasesTest : public FarmSceneTest {};

// The listener reads the step from the farm while it is being notified. A list that begins with
// Water therefore shows that the farm has already left Sow by then; the third completion wraps
// from Harvest back to Sow.
TEST_F(FarmBasesTest, CompletedStepMovesOnBeforeListenersHear) {
    auto& farm = engine::SceneObject::Create("Farm").AddComponent<BaseSyncFarmBehavior>();
    std::vector<FarmWorkingType> heard;
    farm.FarmWorkCompleted().Subscribe(engine::Delegate<BaseFarmBehaviour*>::Wrap(
        [&](BaseFarmBehaviour* f) { heard.push_back(f->CurrentWorkingType()); }));
    for (int i = 0; i < 3; ++i) farm.OnWorkCompleted();
    EXPECT_EQ(heard, (std::vector{FarmWorkingType::Water, FarmWorkingType::Harvest, FarmWorkingType::Sow}));
    // A value outside the enum does not run on from 7 but falls back to Sow.
    EXPECT_EQ(BaseFarmBehaviour::GetNextFarmWorkingType(static_cast<FarmWorkingType>(7)),
              FarmWorkingType::Sow);
}

TEST_F(FarmBasesTest, TargetStepOfAGroup) {
    using W = FarmWorkingType;
    struct Row {
        std::vector<W> steps;
        W expected;
    };
    // The steps count as a cycle, and the farm furthest behind sets the group's step. Sow with
    // Water gives Sow, but Sow with Harvest gives Harvest, since that Sow is taken as the next
    // round. One harvesting farm also decides the mix of all three.
    const std::vector<Row> rows = {
        {{W::Sow, W::Water}, W::Sow},           {{W::Water, W::Harvest}, W::Water},
        {{W::Sow, W::Harvest}, W::Harvest},     {{W::Sow, W::Water, W::Harvest}, W::Harvest},
        {{W::Harvest, W::Harvest}, W::Harvest}, {{W::Water}, W::Water},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(static_cast<int>(row.expected)));
        std::vector<engine::Ref<BaseSyncFarmBehavior>> farms;
        for (W step : row.steps) {
            auto& farm = engine::SceneObject::Create("Farm").AddComponent<BaseSyncFarmBehavior>();
            // Bare farms get no setup here, so readiness is set by hand. The loop ends after at
            // most two changes, as a new farm starts at Sow and the cycle has three steps.
            farm.FarmReady = true;
            while (farm.CurrentWorkingType() != step) farm.ChangeFarmWorkingType();
            farms.emplace_back(&farm);
        }
        EXPECT_EQ(BaseSyncFarmBehavior::GetTargetWorkingType(farms), row.expected);
    }
    // No row may pass by way of the fallback, which would log this warning.
    EXPECT_EQ(Warnings("could not find active farm"), 0);
}

// Both farms stand at Water, so Sow can only come from the fallback. One farm fails for not being
// ready and the other for being disabled, and the warning comes once per query, not once per farm.
TEST_F(FarmBasesTest, TargetStepWithoutAnActiveReadyFarmIsSowWithAWarning) {
    auto& notReady = engine::SceneObject::Create("Farm").AddComponent<BaseSyncFarmBehavior>();
    notReady.ChangeFarmWorkingType();
    auto& disabled = engine::SceneObject::Create("Farm").AddComponent<BaseSyncFarmBehavior>();
    disabled.FarmReady = true;
    disabled.ChangeFarmWorkingType();
    disabled.SetEnabled(false);
    EXPECT_EQ(BaseSyncFarmBehavior::GetTargetWorkingType({&notReady, &disabled}), FarmWorkingType::Sow);
    EXPECT_EQ(Warnings("could not find active farm"), 1);
}

TEST_F(FarmBasesTest, AreaListsEachEntryAndPathIsTheFarmItself) {
    auto& farm = engine::SceneObject::Create("Farm").AddComponent<BaseSyncFarmBehavior>();
    farm.GetTransform().SetPosition({3, 0, 4});
    auto& character = engine::SceneObject::Create("Character").AddComponent<TestCharacter>();
    // Entries are not merged: two entries and one exit leave the character listed once, so enters
    // and exits must be balanced. It is also told of the second entry.
    farm.EnterFarmArea(&character);
    farm.EnterFarmArea(&character);
    farm.ExitFarmArea(&character);
    EXPECT_EQ(farm.Farmers().size(), 1u);
    EXPECT_EQ(character.Calls, (std::vector<std::string>{"entered", "entered", "exit"}));
    EXPECT_EQ(farm.GetMovementPath(), (std::vector<engine::Vector3>{{3, 0, 4}}));
}

// Frames run before the flag is set change nothing, and setting the flag does not make the farm
// ready on the spot. The frames run afterwards do the setup.
TEST_F(FarmBasesTest, SetsUpOneFixedStepAfterTheGameIsInitialised) {
    FarmBehaviour& farm = AddFarm(304, 2);
    RunFrames(2, 0.02);
    EXPECT_FALSE(farm.FarmReady);
    game->SetIsInitialized(true);
    EXPECT_FALSE(farm.FarmReady);
    RunFrames(2, 0.02);
    EXPECT_TRUE(farm.FarmReady);
    EXPECT_NE(farm.FarmState(), nullptr);
    EXPECT_EQ(farm.ParentGridBehaviour->Id(), 304);
}

TEST_F(FarmBasesTest, FarmOfAPlotBoughtDuringPlayJoinsItsGroup) {
    FarmBehaviour& open = AddFarm(304, 3);
    FarmBehaviour& bought = AddFarm(305, 3, FarmType::Burger, false);
    Partner(open, bought);
    InitializeGame();
    // The open farm is moved to Water so that the bought farm's step can be seen to come from its
    // partner and not from the default. Clearing FarmReady does the same for the readiness check
    // below.
    open.ForceReady(FarmWorkingType::Water);
    bought.FarmReady = false;

    // Opening the plot does the whole join within this call, as no frame runs before the checks. A
    // bed that joins at Water is filled with seeds, and three own points plus three of the partner
    // make six.
    bought.ParentGridBehaviour->SetIsOpen(true);
    EXPECT_TRUE(bought.FarmReady);
    EXPECT_EQ(bought.CurrentWorkingType(), FarmWorkingType::Water);
    EXPECT_EQ(Statuses(bought), std::vector<SeedStatus>(3, SeedStatus::Seed));
    // Both beds now hold the other's points.
    EXPECT_EQ(bought.SyncSeedPoints().size(), 6u);
    EXPECT_EQ(open.SyncSeedPoints().size(), 6u);
}

TEST_F(FarmBasesTest, FarmJoiningWithoutReadyPartnersStartsAtSow) {
    FarmBehaviour& closed = AddFarm(305, 2, FarmType::Burger, false);
    InitializeGame();
    // Moving the farm off Sow first makes the check meaningful: joining has to set the step back,
    // by the same warned fallback as in a group with no ready farm.
    closed.ChangeFarmWorkingType();
    closed.ParentGridBehaviour->SetIsOpen(true);
    EXPECT_EQ(closed.CurrentWorkingType(), FarmWorkingType::Sow);
    EXPECT_EQ(Warnings("could not find active farm"), 1);
}

}  // namespace
