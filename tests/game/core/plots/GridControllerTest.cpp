/*
 * Drives the land plots through a scene holding a GridController: price-text parsing, id geometry,
 * opening, price merging, saving and reset. Most tests pass the comma-separated list of opened ids
 * to BuildScene, call SetUpGrids, then act on the controller and read the result from plot
 * visuals, static events and the PlayerData singleton. That singleton carries saved openings and
 * prices between steps, so its texts must be in place before the call that reads them. Opening is
 * spread over time: some effects are immediate, others need RunFor or RunFrames before they can be
 * checked.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "game/core/config/GameConfig.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/flow/GameController.h"
#include "game/core/player/PlayerData.h"
#include "game/core/plots/GridBehaviour.h"
#include "game/core/plots/GridController.h"
#include "game/screens/guidance/NavigationTutorialSource.h"
#include "game/screens/guidance/NavigationTutorialTarget.h"
#include "tests/support/game/plots/PlotScene.h"

namespace {

using game::GridCell;
using game::GridController;
using game::PlayerData;
using testsupport::game::PlotTest;

TEST(LandPriceTextTest, ReadsEntriesSkippingEmptyOnesAndKeepingFirstPlaceOfRepeats) {
    // The text is id:price pairs split by slashes. "01" parses as 1, the empty entry between the
    // double slashes and the one after the last slash are skipped, and the second 4749 overwrites
    // the price with 3 without moving the id from first place.
    auto data = GridController::ParseLandPriceData("4749:01/4750:160//4751:7/4749:3/");
    ASSERT_TRUE(data);
    EXPECT_EQ((std::vector<int>{4749, 4750, 4751}), data->Ids());
    EXPECT_EQ(3, data->Get(4749));
    EXPECT_EQ(160, data->Get(4750));
}

TEST(LandPriceTextTest, RejectsTheWholeListOnABadEntry) {
    engine::Log::SetCapture(true);
    engine::Log::ClearEntries();
    // Three ways to spoil an entry: a price that is no number, a missing colon, and 99999999999,
    // which exceeds the 32-bit maximum of 2147483647. The valid 4749 entry in front does not
    // rescue the first two lists, so a caller gets either the full list or nothing.
    EXPECT_FALSE(GridController::ParseLandPriceData("4749:1/4750:abc"));
    EXPECT_FALSE(GridController::ParseLandPriceData("4749:1/4750"));
    EXPECT_FALSE(GridController::ParseLandPriceData("4749:99999999999"));
    EXPECT_TRUE(GridController::ParseLandPriceData(""));
}

TEST(PlotGeometryTest, IdsMapToPositionsCellsAndNeighbours) {
    // An id is row * 100 + column, and a plot is 10 units wide. 4749 splits into row 47 and column
    // 49, giving z = 470 and x = 490: the column drives x and the row drives z.
    EXPECT_EQ((engine::Vector3{490.0f, 0.0f, 470.0f}), GridController::CalculateWorldPosition(4749));
    EXPECT_EQ((engine::Vector3{610.0f, 0.0f, 590.0f}), GridController::CalculateWorldPosition(5961));
}

class GridControllerTest : public PlotTest {};

TEST_F(GridControllerTest, SetUpShowsReachablePlotsAndHidesTheRest) {
    BuildScene("4749");
    bool raised = false;
    // Subscribed before SetUpGrids because the event is raised during that call; a later
    // subscriber would miss it.
    GridController::OnGridsInitialized().Subscribe(engine::Delegate<>::Wrap([&] { raised = true; }));
    EXPECT_FALSE(controller->IsInitialized());
    SetUpGrids();
    EXPECT_TRUE(raised);
    EXPECT_TRUE(controller->IsInitialized());
    EXPECT_TRUE(GridController::IsGridsInitialized());

    EXPECT_TRUE(Grid(4749).IsOpen());
    EXPECT_TRUE(GroundShown(4749));
    EXPECT_FALSE(SignShown(4749));
    // East and north of the start plot: for sale.
    EXPECT_TRUE(SignShown(4750));
    EXPECT_TRUE(PriceShown(4750));
    EXPECT_TRUE(TriggerShown(4750));
    EXPECT_FALSE(GroundShown(4750));
    // Adding 100 to an id moves one row north, adding 1 moves one column east. 4850 differs from
    // 4749 in both, and a diagonal step does not make it a neighbour.
    EXPECT_TRUE(SignShown(4849));
    // Not next to an open plot: hidden.
    EXPECT_FALSE(SignShown(4850));
    EXPECT_FALSE(TriggerShown(4850));
    // The rewarded plot has no open neighbour.
    EXPECT_FALSE(SignShown(4751));
    EXPECT_FALSE(GroundShown(4751));
}

TEST_F(GridControllerTest, OpenedCountIsEntriesMinusOneAndGrowsWithEachOpening) {
    BuildScene("4749,4849,4850,5951");
    // Asked before SetUpGrids, so the number comes from the saved list and not from plots already
    // set up: four entries less the start plot give 3.
    EXPECT_EQ(3, controller->GetOpenedGridCount());
    SetUpGrids();
    controller->OpenGrid(4750);
    EXPECT_EQ(4, controller->GetOpenedGridCount());
    // A new id is appended, so the list keeps the order of opening and is not sorted.
    EXPECT_EQ("4749,4849,4850,5951,4750", PlayerData::Instance().OpenedGrids());
}

TEST_F(GridControllerTest, TheEconomyCountsThePlotsThroughTheManager) {
    ReceiveServerSettings({{"bonusCapacityPerOpenLandEnabled", "True"}});
    // Five entries less one are four opened plots. Ids 1 to 4 need no plot in the scene to be
    // counted, since the count works on the saved entries.
    BuildScene("4749,1,2,3,4");
    // Four counted plots, one above the three that earn nothing.
    EXPECT_EQ(100, gameController->EconomyController().GetBonusCalorieCapacityForOpenLands());
}

TEST_F(GridControllerTest, WalkabilityAndCellLookups) {
    BuildScene("4749");
    SetUpGrids();
    EXPECT_EQ((GridCell{47, 49}), controller->GetGridVectorId(4749));
    EXPECT_TRUE(controller->IsWalkable({47, 49}, {5, 5}));
    // Two different reasons for the same answer: {47, 50} is a plot that is still closed, {10, 10}
    // has no plot at all.
    EXPECT_FALSE(controller->IsWalkable({47, 50}, {1, 1}));
    EXPECT_FALSE(controller->IsWalkable({10, 10}, {1, 1}));
    EXPECT_EQ(&Grid(4750), controller->GetGridBehaviour({47, 50}));
    // Coordinates are divided by 10 and rounded to the nearest cell, not cut off: z = 468 gives
    // 46.8 and so row 47, x = 501 gives 50.1 and so column 50. The height is ignored.
    EXPECT_EQ((GridCell{47, 50}), controller->GetCell({501.0f, 1.0f, 468.0f}));
    EXPECT_EQ((GridCell{}), controller->GetCell({0.0f, 0.0f, 0.0f}));
    // These values lie far outside the int range, where a plain float-to-int conversion is
    // undefined in C++. The lookup has to answer with the default cell, as it does for a position
    // without a plot.
    EXPECT_EQ((GridCell{}), controller->GetCell({-1e30f, 0.0f, 1e30f}));
    // The order is east, west, north, south, that is +1, -1, +100, -100. The ids are computed from
    // the plot's own id, so 4748 and 4649 are listed although this scene has no such plots.
    EXPECT_EQ((std::vector<int>{4750, 4748, 4849, 4649}), Grid(4749).NeighborGridIds());
}

TEST_F(GridControllerTest, GuideMarkersAreCollectedAndAPlotsGoalCompletesWithItsOpening) {
    BuildScene("4749");
    // Hangs a marker object under the plot's transform, so that it belongs to that plot in the
    // scene hierarchy.
    auto marker = [&](int id, const char* name) -> engine::SceneObject& {
        return engine::SceneObject::Create(name, &Grid(id).GetTransform());
    };
    auto& goal = marker(4750, "Goal").AddComponent<game::NavigationTutorialTarget>();
    marker(4849, "Unordered").AddComponent<game::NavigationTutorialTarget>().Order = -1;
    auto& source = marker(4751, "Source").AddComponent<game::NavigationTutorialSource>();
    controller->GetNavTutorialTargets();
    controller->GetNavTutorialSources();
    ASSERT_EQ(1u, controller->NavigationTutorialTargets.size());
    EXPECT_EQ(&goal, controller->NavigationTutorialTargets[0].Get()) << "a negative order is no goal";
    ASSERT_EQ(1u, controller->NavigationTutorialSources.size());
    EXPECT_EQ(&source, controller->NavigationTutorialSources[0].Get());

    // The plot needs its own link to the goal to complete it on opening; here the link is set by
    // hand before the set-up runs.
    Grid(4750).NavigationTutorialTarget = &goal;
    SetUpGrids();
    const game::IGridManager& grid = *controller;
    EXPECT_FALSE(grid.IsWalkable({47, 50}, {1, 1}));
    // Both events write to one list, which makes their relative order checkable: the goal must be
    // completed before GridOpened is raised, so GridOpened subscribers already see it as done.
    std::vector<std::string> order;
    game::NavigationTutorialTarget::TutorialCompleted().Subscribe(
        engine::Delegate<game::NavigationTutorialTarget*>::Wrap(
            [&](game::NavigationTutorialTarget* t) { order.push_back(t == &goal ? "goal" : "other"); }));
    GridController::GridOpened().Subscribe(engine::Delegate<game::GridBehaviour*>::Wrap(
        [&](game::GridBehaviour*) { order.push_back("opened"); }));
    controller->OpenGrid(4750);
    EXPECT_FALSE(goal.Completed);
    RunFor(0.34);
    EXPECT_TRUE(goal.Completed);
    EXPECT_EQ((std::vector<std::string>{"goal", "opened"}), order);
    EXPECT_TRUE(grid.IsWalkable({47, 50}, {1, 1}));
}

TEST_F(GridControllerTest, OpeningTimelineSignsAtOnePointThirtyTwoWallsOneFrameLater) {
    BuildScene("4749");
    SetUpGrids();
    // Wall 0 faces the plot at id - 1 and wall 1 the one at id + 1. This differs from
    // NeighborGridIds, where +1 comes first, so the two indexes must not be mixed.
    EXPECT_FALSE(WallUp(4750, 0));  // the set-up's pass already dropped the wall toward the start plot
    EXPECT_TRUE(WallUp(4751, 0));
    std::vector<int> opened;
    GridController::GridOpened().Subscribe(engine::Delegate<game::GridBehaviour*>::Wrap(
        [&](game::GridBehaviour* g) { opened.push_back(g->Id()); }));

    controller->OpenGrid(4750);
    // These effects happen inside OpenGrid itself: the open state, the ground, the plot's own sign
    // and the saved list. Neighbours and subscribers are served later.
    EXPECT_TRUE(Grid(4750).IsOpen());
    EXPECT_TRUE(GroundShown(4750));
    EXPECT_FALSE(SignShown(4750));
    EXPECT_EQ("4749,4750", PlayerData::Instance().OpenedGrids());
    EXPECT_FALSE(SignShown(4751));
    RunFor(0.30);
    EXPECT_TRUE(opened.empty());
    // Together with the 0.30 s above this brackets the delay: GridOpened and the neighbours' signs
    // come after 0.30 s and no later than 0.34 s.
    RunFor(0.04);
    EXPECT_EQ((std::vector<int>{4750}), opened);
    EXPECT_TRUE(SignShown(4751));  // the rewarded neighbour now shows its advert count
    EXPECT_TRUE(WallUp(4751, 0));
    // The walls are handled one frame after the signs, so both sides of the 4749/4750 and
    // 4750/4751 borders drop here. Wall 3 of the start plot faces a plot that is not open and
    // stays up.
    RunFrames(1);
    EXPECT_FALSE(WallUp(4751, 0));
    EXPECT_FALSE(WallUp(4749, 1));
    EXPECT_TRUE(WallUp(4749, 3));

    // Opening an open or unknown plot does nothing.
    controller->OpenGrid(4750);
    controller->OpenGrid(1234);
    RunFor(0.5);
    EXPECT_EQ(1u, opened.size());
    EXPECT_EQ(1, controller->GetOpenedGridCount());
}

TEST_F(GridControllerTest, LinkedPlotsOpenOneAfterAnother) {
    BuildScene("4749");
    SetUpGrids();
    // 4749 is already open on purpose. OpenGrid queues the linked ids unfiltered, and the check
    // for an open plot comes when an entry is taken off the queue.
    Grid(4750).SetLinkedGridIds({4749, 4850});
    controller->OpenGrid(4750);
    EXPECT_EQ((std::vector<int>{4749, 4850}), controller->LinkedGridQueue());
    RunFor(0.34);
    RunFrames(1);
    // The open 4749 was dropped without an opening; 4850 waits for the next pass.
    EXPECT_EQ((std::vector<int>{4850}), controller->LinkedGridQueue());
    EXPECT_FALSE(Grid(4850).IsOpen());
    // Each pass takes one entry from the queue. Calling the collider check by hand starts the next
    // pass, and the frames after it let that pass finish and open 4850.
    controller->CheckGridsColliders();
    RunFrames(2);
    EXPECT_TRUE(Grid(4850).IsOpen());
    EXPECT_TRUE(controller->LinkedGridQueue().empty());
}

TEST_F(GridControllerTest, PriceMergeTable) {
    struct Case {
        const char* saved;
        const char* remaining;
        float price;
        const char* savedAfter;
        const char* remainingAfter;
    };
    // Saved is the reference price and remaining is what is still owed; the server sends 150 for
    // 4750 and 70 for 4849. In the first row both are 100, so nothing was paid, the server's 150
    // replaces them, and the write takes 4849 along. In the second row 40 of 100 is paid, so 60
    // stands. In the last row the price already matches, so nothing is written.
    const Case cases[] = {
        {"4750:100", "4750:100", 150.0f, "4750:150/4849:70", "4750:150/4849:70"},
        {"4750:100", "4750:60", 60.0f, "4750:100", "4750:60"},     // partly paid: kept, nothing written
        {"4750:150", "4750:150", 150.0f, "4750:150", "4750:150"},  // new id 4849: in memory only
    };
    BuildScene("4749");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remaining);
        testsupport::game::GameCoreTest::ReceiveServerSettings({{"landPrices", "4750:150/4849:70"}});
        // PlayerData is shared by the rows and the merge may rewrite it, so each row starts by
        // putting both texts back.
        PlayerData::Instance().SetGridPrices(c.saved);
        PlayerData::Instance().SetGridsRemainingPrices(c.remaining);
        controller->InitializeGridRemainingPrices();
        EXPECT_EQ(c.price, Grid(4750).RequiredMoney);
        EXPECT_EQ(70.0f, Grid(4849).RequiredMoney);
        EXPECT_EQ(c.savedAfter, PlayerData::Instance().GridPrices());
        EXPECT_EQ(c.remainingAfter, PlayerData::Instance().GridsRemainingPrices());
    }
}

TEST_F(GridControllerTest, PriceResetLetsLaterServerPricesReachAPlotThatWasPartlyPaid) {
    BuildScene("4749");
    ReceiveServerSettings({{"landPrices", "4750:150"}});
    PlayerData::Instance().SetGridPrices("4750:100");
    PlayerData::Instance().SetGridsRemainingPrices("4750:60");
    // 40 of the 100 was paid. The reset drops that progress and writes the server's 150 to both
    // lists.
    controller->ResetGridPrices();
    // Reference and remaining prices agree again, so the merge's "nothing paid yet" rule holds.
    EXPECT_EQ("4750:150", PlayerData::Instance().GridPrices());
    EXPECT_EQ("4750:150", PlayerData::Instance().GridsRemainingPrices());
    controller->InitializeGridRemainingPrices();
    EXPECT_EQ(150.0f, Grid(4750).RequiredMoney);
}

TEST_F(GridControllerTest, SavesCoverEveryPlotWithoutATrailingSeparator) {
    BuildScene("4749");
    SetUpGrids();
    for (int id : ids) Grid(id).RequiredMoney = 50.0f;
    Grid(4749).RequiredMoney = 0.0f;
    Grid(4750).RequiredMoney = 12.5f;
    controller->SaveGridRemainingPrices();
    // A paid-off plot is still listed with 0, and 12.5 is stored as 12 because the text holds
    // whole numbers.
    EXPECT_EQ("4749:0/4750:12/4751:50/4849:50/4850:50", PlayerData::Instance().GridsRemainingPrices());
    Grid(4751).RequiredRewardedAmount = 2.0f;
    controller->SaveRewardedAmounts();
    // Unlike the prices, this list covers just the rewarded plot and leaves out the four that are
    // bought with calories.
    EXPECT_EQ("4751:2", PlayerData::Instance().GridsRewardedOpenRemainings());
}

TEST_F(GridControllerTest, APlotPaidBySavingOnQuitRaisesItsOpeningAtOnce) {
    BuildScene("4749");
    SetUpGrids();
    std::vector<int> opened;
    GridController::GridOpened().Subscribe(engine::Delegate<game::GridBehaviour*>::Wrap(
        [&](game::GridBehaviour* g) { opened.push_back(g->Id()); }));
    calories->SetEnergy(500.0f);
    Grid(4750).RequiredMoney = 100.0f;
    // Starts a gradual payment out of the 500 energy; the five steps of 0.02 s that follow leave
    // it running when the application quits.
    Grid(4750).DecreaseMoney();
    RunFor(0.1, 0.02);
    Grid(4750).RequiredMoney = 0.5f;  // the rest is nearly paid when the player quits
    engine::Application::Quit();
    // No time passes after this call, so the save itself has to settle the last 0.5, open the plot
    // and raise the event without the usual delay of about 0.3 s.
    controller->SaveGridRemainingPrices();
    EXPECT_TRUE(Grid(4750).IsOpen());
    EXPECT_EQ((std::vector<int>{4750}), opened);
    EXPECT_EQ("4749,4750", PlayerData::Instance().OpenedGrids());
}

TEST_F(GridControllerTest, ResetClosesEverythingRaisesWallsAndSetsUpAgain) {
    BuildScene("4749");
    SetUpGrids();
    controller->OpenGrid(4750);
    // Gives the reset a linked opening to cancel: 4850 must still be closed once the plots have
    // been set up again.
    Grid(4849).SetLinkedGridIds({4850});
    controller->OpenGrid(4849);
    RunFor(0.34);
    int initialized = 0;
    GridController::OnGridsInitialized().Subscribe(engine::Delegate<>::Wrap([&] { ++initialized; }));
    // The saved list must be put back first, because the set-up that follows the reset opens
    // whatever it names; 4750 and 4849 would otherwise return as open.
    PlayerData::Instance().SetOpenedGrids("4749");
    controller->ResetGrids();
    EXPECT_FALSE(Grid(4750).IsOpen());
    EXPECT_TRUE(WallUp(4749, 1));
    EXPECT_TRUE(controller->LinkedGridQueue().empty());
    EXPECT_EQ("5449:1", PlayerData::Instance().GridsRewardedOpenRemainings());
    EXPECT_EQ("5449:1", PlayerData::Instance().GridsRewardedOpenInitials());
    // The second set-up needs this time to finish. The counter then shows that it ran exactly
    // once.
    RunFor(0.1);
    EXPECT_EQ(1, initialized);
    EXPECT_TRUE(Grid(4749).IsOpen());
    EXPECT_FALSE(Grid(4850).IsOpen());
    EXPECT_TRUE(SignShown(4750));
    EXPECT_EQ(0, controller->GetOpenedGridCount());
}

TEST_F(GridControllerTest, ScooterPlotIsSetUpOpenWhenTheCheckIsOn) {
    ReceiveServerSettings({{"scooterLandCheckEnabled", "True"}});
    BuildScene("4749");
    // Must come before SetUpGrids, which decides there whether the plot is opened. 4751 is absent
    // from the saved list and still owes three adverts; the check opens it anyway and clears the
    // debt.
    controller->SetScooterLandId(4751);
    PlayerData::Instance().SetGridsRewardedOpenRemainings("4751:3");
    SetUpGrids();
    EXPECT_TRUE(Grid(4751).IsOpen());
    EXPECT_FALSE(SignShown(4751));
    EXPECT_EQ(0.0f, Grid(4751).RequiredRewardedAmount);
}

}  // namespace
