#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "foundation/numbers/ScientificFloat.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/finish/FinishController.h"
#include "game/core/flow/GameController.h"
#include "game/core/player/PlayerData.h"
#include "game/core/plots/GridController.h"
#include "game/core/workers/RegionalWorkerController.h"
#include "game/screens/guidance/NavigationController.h"
#include "tests/support/game/finish/RecordingFinishWorld.h"
#include "tests/support/game/plots/PlotScene.h"
#include "tests/support/game/workers/RecordingWorkers.h"

namespace {

using game::FinishController;
using game::PlayerData;
using game::WorkerCollectTypes;
using testsupport::game::RecordingFinishAvatar;
using testsupport::game::RecordingFinishWorld;
using testsupport::game::RecordingScreenFade;
using testsupport::game::RecordingWorkerAI;
using testsupport::game::StraightShipPath;

// The journey end over the plot test map: the avatar, ship, path, cover and world are recording fakes
// sharing one call log; one region with a hired worker and a barn. The ship stands at (5, 0, -3).
class FinishControllerTest : public testsupport::game::PlotTest {
  protected:
    void SetUp() override {
        PlotTest::SetUp();
        BuildScene("4749,4750");
        SetUpGrids();

        avatar = &engine::SceneObject::Create("Player").AddComponent<RecordingFinishAvatar>();
        log = avatar->Log;
        ship = &engine::SceneObject::Create("Ship");
        ship->GetTransform().SetPosition(kShipStart);
        path = &engine::SceneObject::Create("ShipPath").AddComponent<StraightShipPath>();
        fade = &engine::SceneObject::Create("Crossfade").AddComponent<RecordingScreenFade>();
        fade->Log = log;
        world = &engine::SceneObject::Create("World").AddComponent<RecordingFinishWorld>();
        world->Log = log;

        region = &engine::SceneObject::Create("Region1").AddComponent<game::RegionalWorkerController>();
        region->SetRegionId(1);
        region->SetWorkerTypes({WorkerCollectTypes::Burger});
        worker = &engine::SceneObject::Create("Worker").AddComponent<RecordingWorkerAI>();
        region->Workers().Add(WorkerCollectTypes::Burger, engine::Ref<game::WorkerAIBehaviour>(worker));
        barn = &testsupport::game::AddBarn(1);
        barn->SaveBarnLevel(4);
        barn->CollectReward(WorkerCollectTypes::Burger, 9);
        region->SaveReWorkerLevels(WorkerCollectTypes::Burger, 3);
        world->Regions.push_back(engine::Ref<game::RegionalWorkerController>(region));

        finish = &engine::SceneObject::Create("FinishController").AddComponent<FinishController>();
        finish->PlayerShipMovementPosition = {4.0f, 7.0f, 0.0f};
        finish->PlayerInShipForwardPosition = {4.0f, 0.0f, 10.0f};
        finish->Ship = ship;
        finish->ShipPath = engine::Ref<game::IShipPath>(path);
        finish->Player = engine::Ref<game::IFinishAvatar>(avatar);
        finish->World = engine::Ref<game::IFinishWorld>(world);
        finish->Fade = engine::Ref<game::IScreenFade>(fade);
        finish->GridController = controller;
        guide = &engine::SceneObject::Create("Guide").AddComponent<game::NavigationController>();
        guide->_gridController = controller;
        guide->Initialize();
        RunFrames(1);

        calories->CalorieChanged().Subscribe(engine::Delegate<float>::Wrap(finish, [this](float) {
            log->push_back("CalorieChanged " + std::to_string(static_cast<int>(calories->Calorie())));
        }));
        calories->EnergyChanged().Subscribe(engine::Delegate<float>::Wrap(finish, [this](float) {
            log->push_back("EnergyChanged " + std::to_string(static_cast<int>(calories->Energy())));
        }));
        calories->FattnessChanged().Subscribe(engine::Delegate<float, game::ICalorieSource*>::Wrap(
            finish, [this](float amount, game::ICalorieSource*) {
                log->push_back("Fatness " + std::to_string(static_cast<int>(amount)));
            }));
        resetHandler = engine::Delegate<>::Wrap(finish, [this] { log->push_back("Reset"); });
        FinishController::Reset().Subscribe(resetHandler);
    }

    // A well advanced journey: high storage levels and capacities, full meters, coins and a level.
    void AdvanceTheJourney() {
        PlayerData& data = PlayerData::Instance();
        data.SetCoinAmount(std::make_shared<Tamvira::FloatingPoint::ScientificFloat>(1234.0f, 0));
        data.SetPlayerLevel(7);
        data.SetEnergyStorageLevel(5);
        data.SetCalorieStorageLevel(4);
        data.SetEnergyCapacity(9000);
        data.SetCalorieCapacity(5000);
        calories->SetCalorie(300.0f);
        calories->SetEnergy(800.0f);
        data.SetGridsRewardedOpenRemainings("4751:1");
        log->clear();
    }

    // The walk (1.5 s), the second aboard before the fade, and a little more.
    void RunTheJourney() {
        finish->MovePlayerToShip();
        RunFor(2.6);
    }

    static constexpr engine::Vector3 kShipStart{5.0f, 0.0f, -3.0f};
    testsupport::game::CallLog log;
    RecordingFinishAvatar* avatar = nullptr;
    engine::SceneObject* ship = nullptr;
    StraightShipPath* path = nullptr;
    RecordingScreenFade* fade = nullptr;
    RecordingFinishWorld* world = nullptr;
    game::RegionalWorkerController* region = nullptr;
    RecordingWorkerAI* worker = nullptr;
    game::BarnBuildingBehaviour* barn = nullptr;
    FinishController* finish = nullptr;
    game::NavigationController* guide = nullptr;
    engine::Delegate<> resetHandler;
};

TEST_F(FinishControllerTest, TheResetRunsInItsOrderAndKeepsCoinsAndLevel) {
    AdvanceTheJourney();
    PlayerData::Instance().SetCompletedTutorialsV113(",0,10");
    // The guide's state and its stored goals, sampled as the wake and the panel are driven.
    world->OnCall = [this](const std::string& call) {
        if (call == "WakeOn" || call == "ResetInGamePanel" || call == "WakeOff")
            log->push_back(std::string(guide->IsEnabled() ? "GuideOn [" : "GuideOff [") +
                           PlayerData::Instance().CompletedTutorialsV113() + "]");
    };
    const double coins = static_cast<double>(*PlayerData::Instance().CoinAmount());
    RunTheJourney();

    const std::vector<std::string> expected{
        "MovementOff", "RunOn",
        // aboard
        "RunOff", "ShipPoseOn", "WakeOn", "GuideOff [,0,10]", "FollowCamOff",
        // 1 s later, behind the cover
        "BeginTransition", "ChangeGridColor", "ResetPlayerPos", "ShipPoseOff", "MovementOn", "ResetRage",
        "CalorieChanged 0", "EnergyChanged 15", "Fatness -220", "FollowCamOn", "ResetRegionalWorkers",
        "ResetInGamePanel", "GuideOff [,0,10]", "WakeOff", "GuideOn []", "Reset", "EndTransition"};
    EXPECT_EQ(*log, expected);

    PlayerData& data = PlayerData::Instance();
    EXPECT_EQ(static_cast<double>(*data.CoinAmount()), coins);
    EXPECT_EQ(data.PlayerLevel(), 7);
    EXPECT_EQ(data.EnergyStorageLevel(), 1);
    EXPECT_EQ(data.CalorieStorageLevel(), 1);
    EXPECT_EQ(data.EnergyCapacity(), 450);
    EXPECT_EQ(data.CalorieCapacity(), 220);
    EXPECT_FLOAT_EQ(calories->Calorie(), 0.0f);
    EXPECT_FLOAT_EQ(calories->Energy(), 15.0f);
    EXPECT_EQ(data.OpenedGrids(), "4749,4849,4850,5951");
    EXPECT_EQ(data.GridsRewardedOpenRemainings(), "5449:1");
    EXPECT_EQ(data.GridsRewardedOpenInitials(), "5449:1");
    EXPECT_EQ(region->GetWorkerLevel(WorkerCollectTypes::Burger), 0);
    EXPECT_EQ(barn->GetBarnLevel(), 1);
    EXPECT_EQ(barn->GetBarnCollectAmount(WorkerCollectTypes::Burger), 0);

    // The ship is back at its first pose and the avatar stands on its start plot, off the ship.
    EXPECT_FALSE(finish->IsShipMoving());
    EXPECT_EQ(ship->GetTransform().Position(), kShipStart);
    EXPECT_EQ(avatar->GetTransform().Parent(), nullptr);
    EXPECT_EQ(avatar->GetTransform().Position(), avatar->StartPosition);
}

TEST_F(FinishControllerTest, TheRideBoardsSailsAndFlagsTheFinishUntilTheReset) {
    fade->Immediate = false;
    finish->MovePlayerToShip();
    EXPECT_TRUE(game::GameController::Instance()->IsPlayerOnFinish);
    RunFor(1.6);
    // Aboard: parented to the ship and facing the forward point horizontally.
    EXPECT_EQ(avatar->GetTransform().Parent(), &ship->GetTransform());
    EXPECT_TRUE(finish->IsShipMoving());
    RunFor(1.0);
    // About 1.1 s of physics steps at 10 units a second; the cover was asked for after the first second.
    EXPECT_NEAR(finish->Duration(), 11.0f, 0.5f);
    EXPECT_GT(ship->GetTransform().Position().z, 8.0f);
    ASSERT_TRUE(fade->PendingCovered);
    EXPECT_TRUE(game::GameController::Instance()->IsPlayerOnFinish);
    EXPECT_FALSE(FinishController::WasReset());

    // Nothing is reset until the screen is covered; the ship stops at the end of its path.
    RunFor(3.0);
    EXPECT_FALSE(finish->IsShipMoving());
    EXPECT_EQ(PlayerData::Instance().OpenedGrids(), "4749,4750");
    fade->PendingCovered();
    EXPECT_FALSE(game::GameController::Instance()->IsPlayerOnFinish);
    EXPECT_TRUE(FinishController::WasReset());
    RunFor(4.9);
    EXPECT_TRUE(FinishController::WasReset());
    RunFor(0.2);
    EXPECT_FALSE(FinishController::WasReset());
}

TEST_F(FinishControllerTest, ASecondJourneyBehavesLikeTheFirst) {
    RunTheJourney();
    const std::string openedAfterFirst = PlayerData::Instance().OpenedGrids();
    log->clear();

    AdvanceTheJourney();
    finish->MovePlayerToShip();
    RunFor(1.52);
    // The second ride starts at the beginning of the path again.
    EXPECT_LT(finish->Duration(), 1.0f);
    RunFor(1.1);

    EXPECT_EQ(PlayerData::Instance().OpenedGrids(), openedAfterFirst);
    EXPECT_EQ(std::count(log->begin(), log->end(), "Reset"), 1);
    EXPECT_EQ(std::count(log->begin(), log->end(), "ChangeGridColor"), 1);
    EXPECT_EQ(PlayerData::Instance().CalorieStorageLevel(), 1);
    EXPECT_EQ(ship->GetTransform().Position(), kShipStart);
}

TEST_F(FinishControllerTest, TheScooterPlotJoinsTheOpenedListWhenItsCheckIsOn) {
    ReceiveServerSettings({{"scooterLandCheckEnabled", "True"}});
    RunFor(0.1);
    RunTheJourney();
    EXPECT_EQ(PlayerData::Instance().OpenedGrids(), "4749,4849,4850,5951,5449");
}

TEST_F(FinishControllerTest, ThePanelIsRebuiltOnlyWhenItIsTheOneShown) {
    world->InGamePanelShown = false;
    RunTheJourney();
    EXPECT_EQ(std::count(log->begin(), log->end(), "ResetInGamePanel"), 0);
    EXPECT_EQ(std::count(log->begin(), log->end(), "Reset"), 1);
}

TEST_F(FinishControllerTest, AControllerGoneBeforeTheCoverIsDoneResetsNothing) {
    fade->Immediate = false;
    finish->MovePlayerToShip();
    RunFor(2.6);
    ASSERT_TRUE(fade->PendingCovered);
    engine::SceneObject::Destroy(finish->Object());
    RunFrames(1);
    fade->PendingCovered();
    EXPECT_EQ(PlayerData::Instance().OpenedGrids(), "4749,4750");
    EXPECT_FALSE(FinishController::WasReset());
}

}  // namespace
