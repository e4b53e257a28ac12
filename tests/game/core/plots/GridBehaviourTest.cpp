/*
 * Checks the plots of the map: paying for one with energy, opening one with rewarded adverts, what
 * its sign shows, and how its trigger and props behave. Tests act through the plot, its trigger or
 * the controller, then advance simulated time, since payments, signs and props change over several
 * steps. GridBehaviourTest sets the grids up with only 4749 open; RewardedPlotTest adds a
 * connection, a recording advert controller and an open 4750 beside the rewarded 4751.
 * LateActivateTest leaves the set-up out because its tests depend on the state before it.
 */
#include <gtest/gtest.h>

#include "ads/controller/ZanAdController.h"
#include "engine/core/SceneObject.h"
#include "foundation/device/InternetConnectionController.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/flow/GameController.h"
#include "game/core/player/PlayerData.h"
#include "game/core/plots/GridBehaviour.h"
#include "game/core/plots/GridController.h"
#include "game/core/plots/GridLateActivateBehaviour.h"
#include "game/core/plots/GridTriggerBehaviour.h"
#include "tests/support/game/plots/PlotScene.h"
#include "tests/support/game/plots/RecordingAdController.h"

namespace {

using game::GridBehaviour;
using game::PlayerData;
using testsupport::game::PlotTest;
using ZantraAds::AdUserResult;
using ZantraAds::ZanAdController;
using AdFormat = ZanAdController::AdFormat;

// Plot numbers are positions: a step of 1 is a neighbour along x and a step of 100 one along z, so
// 4750 and 4849 both border the open 4749.
class GridBehaviourTest : public PlotTest {
  protected:
    void SetUp() override {
        PlotTest::SetUp();
        BuildScene("4749");
        SetUpGrids();
    }
};

TEST_F(GridBehaviourTest, DrainStepSizesFollowThePrice) {
    struct Case {
        float price;
        int steps;  // physics steps until the price is paid
    };
    // 100 over 1 s moves 2.00 per 0.02 s step; 1000 over 3 s moves 6.67.
    for (Case c : {Case{100.0f, 50}, Case{1000.0f, 150}}) {
        SCOPED_TRACE(c.price);
        GridBehaviour& grid = Grid(4750);
        ASSERT_FALSE(grid.IsOpen());
        grid.RequiredMoney = c.price;
        // Enough for either price, so the payment never stops for lack of energy.
        calories->SetEnergy(5000.0f);
        grid.DecreaseMoney();
        EXPECT_TRUE(grid.IsDecreasingActivated());
        // Two short runs leave the payment partway, so the step size can be checked before the
        // plot opens.
        RunFor(0.021, 0.02);
        RunFor(0.02, 0.02);
        // 1000 / 3 * 0.02 is 6.667, taken as 6.67. The steps therefore do not divide the price
        // evenly: 150 of them make 1000.5, and 0.5 has to be returned.
        const float perStep = c.price == 100.0f ? 2.0f : 6.67f;
        // Price and meter move by the same amount each step.
        EXPECT_NEAR(5000.0f - calories->Energy(), c.price - grid.RequiredMoney, 0.01f);
        EXPECT_GT(grid.RequiredMoney, 1.0f);
        EXPECT_NEAR(std::fmod(c.price - grid.RequiredMoney, perStep), 0.0f, 0.01f);
        // Longer than the 3 s of the slower case, so both payments finish.
        RunFor(3.5, 0.02);
        EXPECT_TRUE(grid.IsOpen());
        // The overshoot of the last step is paid back: exactly the price was taken.
        EXPECT_NEAR(5000.0f - c.price, calories->Energy(), 0.01f);
        EXPECT_EQ(0.0f, grid.RequiredMoney);
        // Close it again for the next case.
        RunFor(0.5);
        grid.StopDecreasingMoney();
        RunFor(0.1);
        grid.SetIsOpen(false);
        // The saved list is reset along with the plot's own flag, so the second price starts with
        // only 4749 open again.
        PlayerData::Instance().SetOpenedGrids("4749");
    }
}

TEST_F(GridBehaviourTest, SmallPricesOpenAtOnceOnlyWhenTheEnergyCoversThem) {
    GridBehaviour& grid = Grid(4750);
    // A price of 1 with 0.5 energy must not open the plot, however small the missing part is.
    grid.RequiredMoney = 1.0f;
    calories->SetEnergy(0.5f);
    grid.DecreaseMoney();
    EXPECT_FALSE(grid.IsOpen());
    grid.RequiredMoney = 30.0f;
    grid.DecreaseMoney();  // energy between 0 and 1
    EXPECT_FALSE(grid.IsOpen());
    EXPECT_FALSE(grid.IsDecreasingActivated());
    // No energy at all gives the same result as a fraction below 1: the payment does not start.
    calories->SetEnergy(0.0f);
    grid.DecreaseMoney();
    EXPECT_FALSE(grid.IsDecreasingActivated());
    grid.RequiredMoney = 1.0f;
    calories->SetEnergy(3.0f);
    // Opens within the call, without any time passing, and takes exactly the price: 3 - 1 = 2.
    grid.DecreaseMoney();
    EXPECT_TRUE(grid.IsOpen());
    EXPECT_FLOAT_EQ(2.0f, calories->Energy());
}

TEST_F(GridBehaviourTest, LeavingRoundsPriceAndEnergy) {
    struct Case {
        float price, energy, priceAfter, energyAfter;
    };
    // This is not rounding to the nearest whole number. In the first two rows price and energy
    // move in opposite directions and their sum stays 180: 123.4 + 56.6 becomes 124 + 56. At exact
    // halves both go up.
    const Case cases[] = {
        {123.4f, 56.6f, 124.0f, 56.0f},
        {123.7f, 56.3f, 123.0f, 57.0f},
        {123.5f, 56.5f, 124.0f, 57.0f},
    };
    GridBehaviour& grid = Grid(4750);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        grid.RequiredMoney = c.price;
        calories->SetEnergy(c.energy);
        grid.RoundCalculationsOnExit();
        EXPECT_FLOAT_EQ(c.priceAfter, grid.RequiredMoney);
        EXPECT_FLOAT_EQ(c.energyAfter, calories->Energy());
        EXPECT_EQ(std::to_string(static_cast<int>(c.priceAfter)), PriceText(4750));
    }
    // With 1 or less due and enough energy, leaving pays and opens.
    grid.RequiredMoney = 0.8f;
    // The amount due is taken unrounded here: 10 - 0.8 = 9.2.
    calories->SetEnergy(10.0f);
    grid.RoundCalculationsOnExit();
    EXPECT_TRUE(grid.IsOpen());
    EXPECT_FLOAT_EQ(9.2f, calories->Energy());
}

TEST_F(GridBehaviourTest, SignLeansTowardTheFirstOpenNeighbourAndRewardedSignsStayCentred) {
    // 4750's open neighbour is 4749 (west); 4849's is 4749 (south).
    EXPECT_FLOAT_EQ(-2.0f, Grid(4750).Canvas->GetTransform().LocalPosition().x);
    // This neighbour lies along z, so the lean shows in z and not in x.
    EXPECT_FLOAT_EQ(-2.0f, Grid(4849).Canvas->GetTransform().LocalPosition().z);
    controller->OpenGrid(4750);
    // A newly opened plot's neighbours get their signs with a delay, so time has to pass before
    // 4751 can be checked.
    RunFor(0.4);
    EXPECT_TRUE(SignShown(4751));
    // Centred although its neighbour 4750 is open, because 4751 is opened by adverts.
    EXPECT_FLOAT_EQ(0.0f, Grid(4751).Canvas->GetTransform().LocalPosition().x);
    EXPECT_EQ("0/2", PriceText(4751));
}

TEST_F(GridBehaviourTest, WaitingPlotShowsTheRequiredCountUntilEnoughPlotsAreOpen) {
    controller->OpenGrid(4849);
    RunFor(0.4);
    EXPECT_TRUE(SignShown(4850));
    EXPECT_TRUE(RequiredShown(4850));
    EXPECT_FALSE(PriceShown(4850));
    EXPECT_FALSE(TriggerShown(4850));
    // Lowered before the next plot opens, so that opening finds the requirement met. The checks
    // after it run without advancing time: the sign switches during OpenGrid itself.
    Grid(4850).PreRequiredGridAmount = 2;
    controller->OpenGrid(4750);
    EXPECT_FALSE(RequiredShown(4850));
    EXPECT_TRUE(PriceShown(4850));
    EXPECT_TRUE(TriggerShown(4850));
}

TEST_F(GridBehaviourTest, InitialRewardedAmountIsMinusOneWithoutAnEntry) {
    EXPECT_EQ(2, Grid(4751).GetInitialRewardedAmount());
    // The -1 keeps a plot without an entry apart from one with a count of 0.
    EXPECT_EQ(-1, Grid(4750).GetInitialRewardedAmount());
}

class RewardedPlotTest : public GridBehaviourTest {
  protected:
    void SetUp() override {
        GridBehaviourTest::SetUp();
        ZantraUtils::InternetConnectionController::SetHasConnection(true);
        // Stands in for the advert controller and records the reason of each rewarded request,
        // which lets tests count requests without showing an advert.
        ads = &engine::SceneObject::Create("Ads").AddComponent<testsupport::game::RecordingAdController>();
        controller->OpenGrid(4750);
        RunFor(0.4);
    }
    testsupport::game::RecordingAdController* ads = nullptr;
    // Ends an advert the way the tests need it: first the general event for the format, then the
    // rewarded one carrying the reason. The default reason is the one plots react to.
    static void Finish(AdUserResult result, const std::string& reason = "GridOpen") {
        ZanAdController::AdFinished().Raise(AdFormat::RewardedVideo, result);
        ZanAdController::RewardedVideoFinished().Raise(reason, result, ZanAdController::Parameters());
    }
};

TEST_F(RewardedPlotTest, TwoWatchedAdvertsOpenThePlotOneCountEach) {
    GridBehaviour& grid = Grid(4751);
    std::vector<bool> results;
    grid.AdResulted().Subscribe(engine::Delegate<bool>::Wrap([&](bool w) { results.push_back(w); }));
    grid.WatchRewardedVideo();
    grid.WatchRewardedVideo();  // a second entry during the attempt adds nothing
    Finish(AdUserResult::Watched);
    // The plot and the saved entry count adverts still to watch, while the sign counts those
    // watched: after one of two, 1 remains and the sign reads 1/2.
    EXPECT_EQ(1.0f, grid.RequiredRewardedAmount);
    EXPECT_EQ("1/2", PriceText(4751));
    EXPECT_EQ("4751:1", PlayerData::Instance().GridsRewardedOpenRemainings());
    // An advert watched for something else does not count.
    Finish(AdUserResult::Watched, "Other");
    EXPECT_EQ(1.0f, grid.RequiredRewardedAmount);

    grid.WatchRewardedVideo();
    // An aborted advert reports false and leaves the count alone, so the plot can be tried again.
    Finish(AdUserResult::Aborted);
    EXPECT_EQ(1.0f, grid.RequiredRewardedAmount);
    grid.WatchRewardedVideo();
    Finish(AdUserResult::Watched);
    EXPECT_TRUE(grid.IsOpen());
    // One result per attempt. The repeated call during the first attempt and the advert for
    // another reason add none.
    EXPECT_EQ((std::vector<bool>{true, false, true}), results);
    RunFor(6.0);  // no late start check fires after the attempts ended
    EXPECT_EQ(3u, results.size());
}

TEST_F(RewardedPlotTest, TriggerStartsOneAttemptPerFiveSeconds) {
    Trigger(4751).OnTriggerEnter(PlayerCollider());
    Trigger(4751).OnTriggerExit(PlayerCollider());
    RunFor(0.2);
    Trigger(4751).OnTriggerEnter(PlayerCollider());
    EXPECT_EQ(1u, ads->RewardedReasons.size());
    EXPECT_EQ(2.0f, Grid(4751).RequiredRewardedAmount);  // leaving does not touch a rewarded plot
    // Ends the first attempt, so that from here only the waiting time can hold back a new one.
    ZanAdController::AdRequestResult().Raise(AdFormat::RewardedVideo, ZantraAds::AdNetworkResult::NoFill);
    // With the 0.2 s from before, 5.2 s have passed since the first entry, just over the limit.
    RunFor(5.0);
    Trigger(4751).OnTriggerEnter(PlayerCollider());
    EXPECT_EQ(2u, ads->RewardedReasons.size());
}

TEST_F(RewardedPlotTest, NoFillEndsTheAttemptWithTheCounterUnchanged) {
    GridBehaviour& grid = Grid(4751);
    std::vector<bool> results;
    grid.AdResulted().Subscribe(engine::Delegate<bool>::Wrap([&](bool w) { results.push_back(w); }));
    grid.WatchRewardedVideo();
    ZanAdController::AdRequestResult().Raise(AdFormat::RewardedVideo, ZantraAds::AdNetworkResult::NoFill);
    // It carries the reason plots listen for, but the attempt is already over, so it must not be
    // credited.
    Finish(AdUserResult::Watched);  // a later advert of someone else
    EXPECT_EQ((std::vector<bool>{false}), results);
    EXPECT_EQ(2.0f, grid.RequiredRewardedAmount);
}

TEST_F(RewardedPlotTest, OfflineAttemptRequestsNothing) {
    // Undoes the connection that the fixture switched on. With no attempt running, the watched
    // advert raised below must not lower the count.
    ZantraUtils::InternetConnectionController::SetHasConnection(false);
    GridBehaviour& grid = Grid(4751);
    grid.WatchRewardedVideo();
    Finish(AdUserResult::Watched);
    EXPECT_EQ(2.0f, grid.RequiredRewardedAmount);
    EXPECT_TRUE(ads->RewardedReasons.empty());
}

TEST_F(GridBehaviourTest, TriggerIsIgnoredBeforeSetUpAndByOtherBodies) {
    engine::Collider& other = OtherCollider();
    Trigger(4750).OnTriggerEnter(other);
    EXPECT_FALSE(gameController->IsPlayerInGridTrigger());
    calories->SetEnergy(500.0f);
    Grid(4750).RequiredMoney = 100.0f;
    Trigger(4750).OnTriggerEnter(PlayerCollider());
    EXPECT_TRUE(gameController->IsPlayerInGridTrigger());
    EXPECT_TRUE(Grid(4750).IsDecreasingActivated());
    // Half of the 1 s this price takes, so the player leaves with the payment partway.
    RunFor(0.5, 0.02);
    Trigger(4750).OnTriggerExit(PlayerCollider());
    // The trigger is hidden as the player leaves and is back 0.15 s later.
    EXPECT_FALSE(TriggerShown(4750));
    EXPECT_FALSE(gameController->IsPlayerInGridTrigger());
    // Leaving rounds the remaining price, so no fraction may be left.
    EXPECT_EQ(0.0f, Grid(4750).RequiredMoney - std::floor(Grid(4750).RequiredMoney));
    RunFor(0.15);
    EXPECT_TRUE(TriggerShown(4750));
    EXPECT_FALSE(Grid(4750).IsDecreasingActivated());
}

TEST_F(GridBehaviourTest, TriggerOfAnOpenPlotOnlySetsTheFlag) {
    calories->SetEnergy(500.0f);
    Trigger(4749).OnTriggerEnter(PlayerCollider());
    EXPECT_TRUE(gameController->IsPlayerInGridTrigger());
    EXPECT_FALSE(Grid(4749).IsDecreasingActivated());
    EXPECT_FLOAT_EQ(500.0f, calories->Energy());
}

// Each test builds its own scene and does not call SetUpGrids.
class LateActivateTest : public PlotTest {};

TEST_F(LateActivateTest, TriggerBeforeTheFirstSetUpDoesNothing) {
    BuildScene("4749");
    calories->SetEnergy(500.0f);
    Trigger(4750).OnTriggerEnter(PlayerCollider());
    EXPECT_FALSE(gameController->IsPlayerInGridTrigger());
    EXPECT_FALSE(Grid(4750).IsDecreasingActivated());
    // Nor does leaving: a plot with at most 1 left to pay is not bought by it.
    Grid(4750).RequiredMoney = 1.0f;
    Trigger(4750).OnTriggerExit(PlayerCollider());
    EXPECT_FALSE(Grid(4750).IsOpen());
    EXPECT_FLOAT_EQ(500.0f, calories->Energy());
    EXPECT_EQ("4749", game::PlayerData::Instance().OpenedGrids());
}

TEST_F(LateActivateTest, ChildrenShowOnlyPointThreeSecondsAfterThePlotOpens) {
    BuildScene("4749");
    gameController->SetIsInitialized(true);
    // The child is created before the component is added, so it is already there when the
    // component decides whether to show it.
    auto makeProp = [&](int id) -> engine::SceneObject& {
        auto& prop = engine::SceneObject::Create("Prop", &Grid(id).GridGround->GetTransform());
        engine::SceneObject::Create("Child", &prop.GetTransform());
        prop.AddComponent<game::GridLateActivateBehaviour>();
        return prop;
    };
    // Opened by hand, since no set-up has marked it open from the saved list.
    Grid(4749).SetIsOpen(true);
    engine::SceneObject& onOpen = makeProp(4749);
    engine::SceneObject& onClosed = makeProp(4750);
    RunFrames(1);
    EXPECT_TRUE(onOpen.Children()[0]->ActiveSelf());
    EXPECT_FALSE(onClosed.Children()[0]->ActiveSelf());
    // A prop on a closed plot is moved from the ground to the plot object. Once the plot has
    // opened and the delay is over, it goes back under the ground.
    EXPECT_EQ(&Grid(4750).Object(), onClosed.Parent());
    controller->OpenGrid(4750);
    // The two waits sit on either side of the delay: still hidden at 0.25 s, shown by 0.35 s.
    RunFor(0.25);
    EXPECT_FALSE(onClosed.Children()[0]->ActiveSelf());
    RunFor(0.1);
    EXPECT_TRUE(onClosed.Children()[0]->ActiveSelf());
    EXPECT_EQ(Grid(4750).GridGround.Get(), onClosed.Parent());
}

}  // namespace
