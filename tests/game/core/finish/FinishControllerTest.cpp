#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/ui/Graphic.h"
#include "foundation/navigation/PanelManager.h"
#include "foundation/numbers/ScientificFloat.h"
#include "game/core/assets/GameContentTypes.h"
#include "game/core/config/GameConfig.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/finish/FinishController.h"
#include "game/core/flow/GameController.h"
#include "game/core/player/PlayerData.h"
#include "game/core/plots/GridController.h"
#include "game/core/workers/RegionalWorkerController.h"
#include "game/screens/guidance/NavigationController.h"
#include "game/screens/hud/InGamePanel.h"
#include "game/screens/screens/CrossfadeBehaviour.h"
#include "game/world/avatar/MovementBehaviour.h"
#include "game/world/avatar/Player.h"
#include "tests/support/game/finish/StraightShipPath.h"
#include "tests/support/game/workers/RecordingWorkers.h"
#include "tests/support/game/world/AvatarWorld.h"

namespace {

using game::FinishController;
using game::PlayerData;
using game::WorkerCollectTypes;
using testsupport::game::RecordingWorkerAI;
using testsupport::game::StraightShipPath;

// The journey end in the avatar world (4749, 4750, 4849, 4850 open), with its cameras, crossfade (0.5 s each
// way) and the in-game panel shown; the ship stands at (5, 0, -3) with its wake, on a straight path; one
// region with a hired worker and a barn.
class FinishControllerTest : public testsupport::game::AvatarWorldTest {
  protected:
    void SetUp() override {
        AvatarWorldTest::SetUp();
        LoadWorld();
        calories = game::CalorieController::Instance();
        world.Screens.Panels->ChangePanel(game::GameContentTypes::InGamePanel);
        landCount = &engine::SceneObject::Create("LandCount").AddComponent<engine::Text>();
        world.Screens.InGame->_openedGridAmountText = landCount;
        guide = Guide();

        ship = &engine::SceneObject::Create("Ship");
        ship->GetTransform().SetPosition(kShipStart);
        wake = &engine::SceneObject::Create("Wake", &ship->GetTransform())
                    .AddComponent<engine::ParticleSystem>();
        wake->PlayOnAwake = false;
        path = &engine::SceneObject::Create("ShipPath").AddComponent<StraightShipPath>();

        region = &engine::SceneObject::Create("Region1").AddComponent<game::RegionalWorkerController>();
        region->SetRegionId(1);
        region->SetWorkerTypes({WorkerCollectTypes::Burger});
        worker = &engine::SceneObject::Create("Worker").AddComponent<RecordingWorkerAI>();
        region->Workers().Add(WorkerCollectTypes::Burger, engine::Ref<game::WorkerAIBehaviour>(worker));
        barn = &testsupport::game::AddBarn(1);
        barn->SaveBarnLevel(4);
        barn->CollectReward(WorkerCollectTypes::Burger, 9);
        region->SaveReWorkerLevels(WorkerCollectTypes::Burger, 3);
        world.Game->RegionalWorkerControllers.Add(1, engine::Ref<game::RegionalWorkerController>(region));

        finish = &engine::SceneObject::Create("FinishController").AddComponent<FinishController>();
        finish->PlayerShipMovementPosition = {4.0f, 7.0f, 0.0f};
        finish->PlayerInShipForwardPosition = {4.0f, 0.0f, 10.0f};
        finish->Ship = ship;
        finish->ShipParticle = wake;
        finish->ShipPath = engine::Ref<game::IShipPath>(path);
        finish->Player = world.Avatar;
        finish->GridController = world.Grids;
        Steps(1);

        // Each step of the reset that can be heard, with what the other parts looked like at that moment.
        calories->CalorieChanged().Subscribe(engine::Delegate<float>::Wrap(finish, [this](float) {
            Note("CalorieChanged " + std::to_string(static_cast<int>(calories->Calorie())));
        }));
        calories->EnergyChanged().Subscribe(engine::Delegate<float>::Wrap(finish, [this](float) {
            Note("EnergyChanged " + std::to_string(static_cast<int>(calories->Energy())));
        }));
        calories->FattnessChanged().Subscribe(engine::Delegate<float, game::ICalorieSource*>::Wrap(
            finish, [this](float amount, game::ICalorieSource*) {
                Note("Fatness " + std::to_string(static_cast<int>(amount)));
            }));
        resetHandler = engine::Delegate<>::Wrap(finish, [this] { Note("Reset"); });
        FinishController::Reset().Subscribe(resetHandler);
    }

    // The scene's guide when it has one, else one made here over the world's plots, started as the game
    // controller starts it.
    game::NavigationController* Guide() {
        game::NavigationController* found =
            game::NavigationController::IsInstantiated() ? game::NavigationController::Instance() : nullptr;
        if (!found) {
            found = &engine::SceneObject::Create("Guide").AddComponent<game::NavigationController>();
            found->_gridController = world.Grids;
        }
        found->Initialize();
        return found;
    }

    bool Covered() const {
        const game::CrossfadeBehaviour* fade = world.Screens.Crossfade;
        const auto* image = fade ? fade->Object().GetComponent<engine::Image>() : nullptr;
        return fade && fade->Object().ActiveSelf() && image && image->GetColor().a >= 1.0f;
    }
    // What happened, with the cover, the avatar's place, the camera and the guide at that moment.
    void Note(const std::string& what) {
        const bool onStart = AvatarPosition() == game::GridController::CalculateWorldPosition(4749) +
                                                     game::GameConfig::PlayerOffset;
        const bool followed = world.Flow.PlayerCam->Follow() == &Avatar().GetTransform();
        log.push_back(what + (Covered() ? " covered" : " uncovered") + (onStart ? " onStart" : "") +
                      (followed ? " followed" : "") + (guide->IsEnabled() ? " guided" : "") +
                      (wake->IsPlaying() ? " wake" : ""));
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
        log.clear();
    }

    // The walk (1.5 s), the second aboard before the cover, the cover (0.5 s), the reset and its clearing.
    void RunTheJourney() {
        finish->MovePlayerToShip();
        RunFor(3.6, kStep);
    }

    static constexpr engine::Vector3 kShipStart{5.0f, 0.0f, -3.0f};
    std::vector<std::string> log;
    game::CalorieController* calories = nullptr;
    engine::Text* landCount = nullptr;
    game::NavigationController* guide = nullptr;
    engine::SceneObject* ship = nullptr;
    engine::ParticleSystem* wake = nullptr;
    StraightShipPath* path = nullptr;
    game::RegionalWorkerController* region = nullptr;
    RecordingWorkerAI* worker = nullptr;
    game::BarnBuildingBehaviour* barn = nullptr;
    FinishController* finish = nullptr;
    engine::Delegate<> resetHandler;
};

TEST_F(FinishControllerTest, TheResetRunsBehindTheCoverInItsOrderAndKeepsCoinsAndLevel) {
    AdvanceTheJourney();
    PlayerData::Instance().SetCompletedTutorialsV113(",0,10");
    const double coins = static_cast<double>(*PlayerData::Instance().CoinAmount());
    const int colour = PlayerData::Instance().GridColorIndex();
    RunTheJourney();

    // The avatar is back before the meters change; the camera, the guide and the wake follow the meters,
    // and the reset is announced last, all behind the cover.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "CalorieChanged 0 covered onStart wake", "EnergyChanged 15 covered onStart wake",
                       "Fatness -220 covered onStart wake", "Reset covered onStart followed guided"}));
    EXPECT_FALSE(world.Screens.Crossfade->Object().ActiveSelf()) << "the cover has cleared";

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
    EXPECT_EQ(data.GridColorIndex(), colour + 1);
    // The guide starts from its first goal again.
    EXPECT_EQ(data.CompletedTutorialsV113(), "");
    EXPECT_EQ(region->GetWorkerLevel(WorkerCollectTypes::Burger), 0);
    EXPECT_EQ(barn->GetBarnLevel(), 1);
    EXPECT_EQ(barn->GetBarnCollectAmount(WorkerCollectTypes::Burger), 0);
    // The in-game panel shown counts the plots of the new journey.
    EXPECT_EQ(landCount->GetText(), std::to_string(world.Grids->GetOpenedGridCount()));

    // The ship is back at its first pose; the avatar stands on its start plot, off the ship, free to move.
    EXPECT_FALSE(finish->IsShipMoving());
    EXPECT_EQ(ship->GetTransform().Position(), kShipStart);
    EXPECT_EQ(Avatar().GetTransform().Parent(), nullptr);
    EXPECT_TRUE(Movement().MovementEnabled());
    EXPECT_FALSE(world.Game->IsPlayerOnFinish);
}

TEST_F(FinishControllerTest, TheRideBoardsSailsAndFlagsTheFinishUntilTheReset) {
    finish->MovePlayerToShip();
    EXPECT_TRUE(world.Game->IsPlayerOnFinish);
    EXPECT_FALSE(Movement().MovementEnabled());
    EXPECT_FALSE(guide->IsEnabled());
    RunFor(1.6, kStep);
    // Aboard: parented to the ship, the wake on, the camera no longer following.
    EXPECT_EQ(Avatar().GetTransform().Parent(), &ship->GetTransform());
    EXPECT_TRUE(finish->IsShipMoving());
    EXPECT_TRUE(wake->IsPlaying());
    EXPECT_EQ(world.Flow.PlayerCam->Follow(), nullptr);
    RunFor(1.0, kStep);
    // About 1.1 s of physics steps at 10 units a second; the cover was asked for after the first second.
    EXPECT_NEAR(finish->Duration(), 11.0f, 0.5f);
    EXPECT_GT(ship->GetTransform().Position().z, 8.0f);
    EXPECT_TRUE(world.Game->IsPlayerOnFinish);
    EXPECT_FALSE(FinishController::WasReset());
    // Nothing is reset until the screen is covered.
    EXPECT_EQ(PlayerData::Instance().OpenedGrids(), "4749,4750,4849,4850");

    RunFor(0.5, kStep);
    EXPECT_FALSE(world.Game->IsPlayerOnFinish);
    EXPECT_TRUE(FinishController::WasReset());
    RunFor(4.8, kStep);
    EXPECT_TRUE(FinishController::WasReset());
    RunFor(0.3, kStep);
    EXPECT_FALSE(FinishController::WasReset());
}

TEST_F(FinishControllerTest, ASecondJourneyBehavesLikeTheFirst) {
    RunTheJourney();
    const std::string openedAfterFirst = PlayerData::Instance().OpenedGrids();
    const int colour = PlayerData::Instance().GridColorIndex();

    AdvanceTheJourney();
    finish->MovePlayerToShip();
    RunFor(1.52, kStep);
    // The second ride starts at the beginning of the path again.
    EXPECT_LT(finish->Duration(), 1.0f);
    RunFor(2.1, kStep);

    EXPECT_EQ(PlayerData::Instance().OpenedGrids(), openedAfterFirst);
    EXPECT_EQ(
        std::count_if(log.begin(), log.end(), [](const std::string& s) { return s.starts_with("Reset"); }),
        1);
    EXPECT_EQ(PlayerData::Instance().GridColorIndex(), colour + 1);
    EXPECT_EQ(PlayerData::Instance().CalorieStorageLevel(), 1);
    EXPECT_EQ(ship->GetTransform().Position(), kShipStart);
}

// The popup's button pressed again during the ride (the popup still closing) starts no second ride: one
// journey end, one reset.
TEST_F(FinishControllerTest, AJourneyEndUnderWayIsNotStartedAgain) {
    finish->MovePlayerToShip();
    RunFor(0.5, kStep);
    finish->MovePlayerToShip();
    RunFor(2.0, kStep);
    finish->MovePlayerToShip();
    RunFor(6.0, kStep);
    EXPECT_EQ(
        std::count_if(log.begin(), log.end(), [](const std::string& s) { return s.starts_with("Reset"); }),
        1);
    EXPECT_FALSE(world.Game->IsPlayerOnFinish);
    EXPECT_TRUE(Movement().MovementEnabled());
}

TEST_F(FinishControllerTest, TheScooterPlotJoinsTheOpenedListWhenItsCheckIsOn) {
    ReceiveServerSettings({{"scooterLandCheckEnabled", "True"}});
    RunFor(0.1, kStep);
    RunTheJourney();
    EXPECT_EQ(PlayerData::Instance().OpenedGrids(), "4749,4849,4850,5951,5449");
}

TEST_F(FinishControllerTest, ThePanelIsRebuiltOnlyWhenItIsTheOneShown) {
    world.Screens.Panels->Close();
    Steps(10);
    landCount->SetText("before");
    RunTheJourney();
    EXPECT_EQ(landCount->GetText(), "before");
    EXPECT_EQ(log.back(), "Reset covered onStart followed guided");
}

TEST_F(FinishControllerTest, AControllerGoneBeforeTheScreenIsCoveredResetsNothing) {
    finish->MovePlayerToShip();
    RunFor(2.7, kStep);
    ASSERT_FALSE(Covered());
    engine::SceneObject::Destroy(finish->Object());
    RunFor(1.0, kStep);
    EXPECT_EQ(PlayerData::Instance().OpenedGrids(), "4749,4750,4849,4850");
    EXPECT_FALSE(FinishController::WasReset());
}

}  // namespace
