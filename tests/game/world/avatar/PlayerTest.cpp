/*
 * Checks where the avatar appears, what it saves, what is set up once the game is initialised, and
 * how calls on the player reach movement, animator and scooter. Where stored player data matters,
 * it is written before the scene loads, because loading is when it decides the avatar's place. Two
 * tests build the scene themselves, so that they control the moment of SetIsInitialized and can
 * tell its effects from those of loading.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/rendering/SpringEffect.h"
#include "game/core/config/GameConfig.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/economy/EconomyController.h"
#include "game/core/flow/GameController.h"
#include "game/core/player/PlayerData.h"
#include "game/core/plots/GridController.h"
#include "game/world/avatar/AnimationBehaviour.h"
#include "game/world/avatar/MovementBehaviour.h"
#include "game/world/avatar/Player.h"
#include "game/world/avatar/ScooterBehaviour.h"
#include "tests/support/game/world/AvatarWorld.h"

namespace {

using engine::Vector3;
using game::GridController;
using game::PlayerData;

// Gives the position expected of an avatar on a plot: the plot's position plus the player offset,
// shifted by dx and dz.
Vector3 Above(int gridId, float dx = 0.0f, float dz = 0.0f) {
    return GridController::CalculateWorldPosition(gridId) + game::GameConfig::PlayerOffset +
           Vector3{dx, 0.0f, dz};
}

class PlayerTest : public testsupport::game::AvatarWorldTest {};

TEST_F(PlayerTest, TheAvatarStartsAtItsSavedPositionOverAPlotElseOnItsStartPlot) {
    // The start plot 4749 is the fallback. A saved position over 4950 is turned down because no
    // plot lies there, and one a millionth of a unit from the origin is turned down as well.
    struct Row {
        const char* name;
        bool saved;
        Vector3 savedAt;
        Vector3 expected;
    } rows[] = {
        {"nothing saved", false, {}, Above(4749)},
        {"saved over a plot", true, Above(4850, 2.0f, -3.0f), Above(4850, 2.0f, -3.0f)},
        {"saved off every plot", true, Above(4950), Above(4749)},
        {"saved next to the origin", true, {0.0f, 0.0f, 0.000001f}, Above(4749)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Both branches set the saved state, so a position from the row before cannot carry over
        // into this load.
        if (row.saved)
            PlayerData::Instance().SetPlayerLastPosition(row.savedAt);
        else
            PlayerData::Instance().LastPosition()->Clear();
        LoadWorld();
        EXPECT_EQ(AvatarPosition(), row.expected);
    }
}

TEST_F(PlayerTest, SavingKeepsTheLastPositionOverAPlot) {
    LoadWorld();
    PlaceAvatarOn(4750, {1.0f, 0.0f, 2.0f});
    // A position off the plots would be turned down at the next load in favour of the start plot.
    // Keeping the older one instead lets the avatar return to 4750.
    Avatar().SavePlayerPosition();
    EXPECT_EQ(PlayerData::Instance().PlayerLastPosition(), Above(4750, 1.0f, 2.0f));
    EXPECT_TRUE(Avatar().IsPlayerOnGrid());
    // Off every plot (over the closed 4751, whose ground is hidden) the stored position stays.
    PlaceAvatarOn(4751);
    EXPECT_FALSE(Avatar().IsPlayerOnGrid());
    Avatar().SavePlayerPosition();
    EXPECT_EQ(PlayerData::Instance().PlayerLastPosition(), Above(4750, 1.0f, 2.0f));
}

TEST_F(PlayerTest, OnceTheGameIsInitialisedTheMetersLoadFromThePlayerModel) {
    PlayerData& data = PlayerData::Instance();
    data.SetCalorieStorageLevel(3);
    data.SetEnergyStorageLevel(2);
    // Both capacities are far from what the levels give, so it shows when loading replaces them
    // with the values for calorie level 3 and energy level 2.
    data.SetCalorieCapacity(100000);
    data.SetEnergyCapacity(100000);
    data.SetCalorie(90000.0f);
    data.SetEnergy(40.0f);
    // 80 lies above the fatness limit and has to come down to it, much as the 90000 calories come
    // down to the loaded capacity. The 40 of energy fits and stays as it is.
    data.SetFatness(80.0f);
    ::game::PlayerData::Instance().SetOpenedGrids("4749,4750,4849,4850");
    // The builder fills world while the scene loads and does not mark the game as initialised, so
    // the steps below can show that waiting alone loads nothing.
    engine::SceneManager::RegisterScene(
        "Early", [this](engine::Scene&) { world = content::BuildWorld(DefaultPlots(), 4749); });
    engine::SceneManager::LoadSceneNow("Early");
    Steps(2);
    EXPECT_EQ(world.Calories->CalorieCapacity(), 100000) << "nothing loads before the game is initialised";

    world.Game->SetIsInitialized(true);
    ::game::EconomyController& economy = world.Game->EconomyController();
    EXPECT_EQ(world.Calories->CalorieCapacity(), economy.GetCalorieCapacity(3, false));
    EXPECT_EQ(world.Calories->EnergyCapacity(), economy.GetEnergyCapacity(2));
    EXPECT_EQ(world.Calories->Calorie(), static_cast<float>(economy.GetCalorieCapacity(3, false)))
        << "the saved calories clamp to the loaded capacity";
    EXPECT_EQ(world.Calories->Energy(), 40.0f);
    EXPECT_EQ(world.Calories->Fatness(), game::GameConfig::MaxFatnessRatio);
}

TEST_F(PlayerTest, TheSpringEffectIsSwitchedOnOnlyWhenTheRemoteSwitchIsOn) {
    // The first pass sends no setting, so it also shows that the effect is on by default; the
    // second sends False.
    for (bool boing : {true, false}) {
        SCOPED_TRACE(boing ? "on" : "off");
        if (!boing) ReceiveServerSettings(engine::Json{{"farmBoingEnabled", "False"}});
        ::game::PlayerData::Instance().SetOpenedGrids("4749");
        engine::Behaviour* spring = nullptr;
        engine::SceneManager::RegisterScene("Spring", [this, &spring](engine::Scene&) {
            world = content::BuildWorld(DefaultPlots(), 4749);
            spring = &world.Avatar->Object().AddComponent<engine::SpringEffect>();
            // The effect starts disabled, so finding it enabled in the first pass means the
            // initialisation switched it on.
            spring->SetEnabled(false);
        });
        engine::SceneManager::LoadSceneNow("Spring");
        Steps(1);
        world.Game->SetIsInitialized(true);
        EXPECT_EQ(spring->Enabled(), boing);
    }
}

TEST_F(PlayerTest, TheJourneyEndDrivesTheAvatarThroughItsParts) {
    LoadWorld();
    game::Player& finish = Avatar();
    engine::Animator& animator = AvatarAnimator();
    // An act goes through the player and its check reads the state behind it, so a call that does
    // not get through fails. The first two rows depend on their order: movement has to be off
    // before switching it on shows anything.
    struct Row {
        const char* name;
        std::function<void()> act;
        std::function<bool()> check;
    } rows[] = {
        {"movement off", [&] { finish.DeinitializeMovement(); },
         [&] { return !Movement().MovementEnabled(); }},
        {"movement on", [&] { finish.InitializeMovement(); }, [&] { return Movement().MovementEnabled(); }},
        {"run pose", [&] { finish.ToggleRunAnimation(true); }, [&] { return animator.GetBool("Running"); }},
        {"boat pose", [&] { finish.ToggleShipAnimation(true); },
         [&] { return animator.GetBool("BoatDrive"); }},
        {"back on the start plot",
         [&] {
             PlaceAvatarOn(4850);
             finish.ResetPlayerPos();
         },
         [&] { return AvatarPosition() == Above(4749); }},
        {"no scooter, not riding", [] {}, [&] { return !Avatar().IsRidingScooter(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.act();
        EXPECT_TRUE(row.check());
    }
    auto& scooter = GiveScooter();
    scooter.IsRiding = true;
    EXPECT_TRUE(Avatar().IsRidingScooter());
    // IsRiding stays true here, so the player's answer combines both flags, and code that reads
    // the scooter's flag directly would get a different one.
    world.Game->ScooterEnabled = false;
    EXPECT_FALSE(Avatar().IsRidingScooter()) << "the game's scooter switch comes first";
}

}  // namespace
