#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/SceneObject.h"
#include "foundation/navigation/PanelManager.h"
#include "game/activities/minigames/CandyTreeBehaviour.h"
#include "game/activities/minigames/MiniGameController.h"
#include "game/core/assets/GameContentTypes.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/player/PlayerData.h"
#include "game/screens/cards/CapacityContainer.h"
#include "game/screens/hud/InGamePanel.h"
#include "game/screens/hud/MovingCoinAnimator.h"
#include "game/world/animals/FoodBehaviour.h"
#include "game/world/avatar/MovementBehaviour.h"
#include "game/world/avatar/Player.h"
#include "game/world/buildings/BuildingsTriggerBehaviour.h"
#include "tests/support/game/world/AvatarWorld.h"

namespace {

using game::MiniGameController;
using game::MiniGames;

class CandyTreeSceneTest : public testsupport::game::AvatarWorldTest {
  protected:
    // 4749 (start) with the candy tree on 4750 east of it and the energy centre on 4849 north of it.
    void LoadPickupWorld() {
        LoadWorld({{.Id = 4749, .Price = 1},
                   {.Id = 4750, .Price = 1, .Objects = {{"CandyTree"}}},
                   {.Id = 4849, .Price = 1, .Objects = {{"EnergyCenter"}}}},
                  "4749,4750,4849");
        // In place of the loading panel the game controller opened as it woke.
        world.Screens.Panels->ChangePanel(game::GameContentTypes::InGamePanel);
        Steps(2);
        tree = engine::SceneObject::FindObjectOfType<game::CandyTreeBehaviour>();
        centre = engine::SceneObject::FindObjectOfType<game::BuildingsTriggerBehaviour>();
        // The in-game panel's start panel shows for the spot and attaches to it.
        MiniGameController::ShowMiniGameStartUI().Subscribe(engine::Delegate<game::IMiniGame*>::Wrap(
            [this](game::IMiniGame* game) { shown.push_back(game); }));
        MiniGameController::MiniGameEnded().Subscribe(
            engine::Delegate<MiniGames>::Wrap([this](MiniGames ended) { endings.push_back(ended); }));
        game::FoodBehaviour::FoodEaten().Subscribe(engine::Delegate<>::Wrap([this] { ++eaten; }));
    }

    void Tap() {
        Press(kCentre);
        Steps(1);
        Release();
        Steps(2);
    }

    template <class Done>
    int StepUntil(Done done, int limit = 300) {
        int n = 0;
        while (!done() && n < limit) {
            Steps(1);
            ++n;
        }
        return n;
    }

    game::CandyTreeBehaviour* tree = nullptr;
    game::BuildingsTriggerBehaviour* centre = nullptr;
    std::vector<game::IMiniGame*> shown;
    std::vector<MiniGames> endings;
    int eaten = 0;
};

TEST_F(CandyTreeSceneTest, TheAvatarShakesTheTreeEatsTheCandiesAndWalksIntoTheEnergyCentre) {
    LoadPickupWorld();
    ASSERT_NE(tree, nullptr);
    ASSERT_NE(centre, nullptr);
    world.Calories->SetCalorieCapacity(5000);
    world.Calories->SetCalorie(0.0f);
    EXPECT_EQ(tree->CurrentCandyCount(), 24) << "a first start grows a full tree";

    // The avatar steps up to the trunk: the start panel shows for the tree.
    PlaceAvatarOn(4750, {0.0f, 0.0f, -1.5f});
    Steps(2);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], tree);
    EXPECT_EQ(Dispatcher().CurrentMinigame(), MiniGames::CandyTree);

    tree->StartMiniGame();
    EXPECT_FALSE(Movement().MovementEnabled()) << "the avatar holds the trunk";
    // The hold clip raises the hold event half way through its first loop; taps count from then on.
    Steps(60);
    for (int i = 0; i < 3; ++i) Tap();
    EXPECT_EQ(tree->CurrentCandyCount(), 21);
    EXPECT_EQ(eaten, 3);
    const float perCandy = world.Calories->GetGummyBearCalorie(1, false);
    EXPECT_FLOAT_EQ(world.Calories->Calorie(), 3 * perCandy) << "each candy's calories when it drops";
    const float fatness = 65.0f / 23 + 65.0f / 22 + 65.0f / 21;
    Steps(60);
    EXPECT_NEAR(world.Calories->Fatness(), fatness, 1e-3f) << "each candy a share of the tree's capacity";

    // The HUD's exit button ends the run.
    Dispatcher().StopCurrentMinigame();
    EXPECT_EQ(endings, (std::vector<MiniGames>{MiniGames::CandyTree}));
    EXPECT_TRUE(Movement().MovementEnabled());
    const auto& indexes = *game::PlayerData::Instance().TreeCandyIndexes();
    ASSERT_EQ(indexes.Count(), 1u);
    EXPECT_EQ((*game::PlayerData::Instance().TreeCandyCounts())[0], 21) << "saved under the tree's index";

    // Three seconds after its drop each candy flies to the HUD; no icon is left behind.
    StepUntil([] { return !engine::SceneObject::FindObjectsOfType<game::MovingCoinAnimator>().empty(); },
              200);
    EXPECT_FALSE(engine::SceneObject::FindObjectsOfType<game::MovingCoinAnimator>().empty());
    Steps(150);
    EXPECT_TRUE(engine::SceneObject::FindObjectsOfType<game::MovingCoinAnimator>().empty());

    // From the start plot the avatar walks north into the energy centre: its card opens with the close-up.
    PlaceAvatarOn(4749);
    Steps(2);
    const game::InGamePanel& panel = *world.Screens.InGame;
    game::CapacityContainer* card = panel._energyCapacityContainer.Get();
    ASSERT_NE(card, nullptr);
    Press(kCentre);
    Steps(1);
    MoveFinger({kCentre.x, kCentre.y + 60.0f});
    StepUntil([card] { return card->Object().ActiveSelf(); });
    EXPECT_TRUE(card->Object().ActiveSelf());
    Release();
    Steps(2);
    EXPECT_TRUE(card->Object().ActiveSelf()) << "open while the avatar stands inside";
    EXPECT_EQ(static_cast<float>(*game::PlayerData::Instance().CoinAmount()), 0.0f) << "eating pays no coins";
    EXPECT_FLOAT_EQ(world.Calories->Calorie(), 3 * perCandy);

    // Back out south: the card closes.
    PlaceAvatarOn(4749);
    Steps(3);
    EXPECT_FALSE(card->Object().ActiveSelf());
    // The start panel hid as the avatar left the tree and cleared the activity that the exit had cleared
    // already: the change to None announces None.
    EXPECT_EQ(endings, (std::vector<MiniGames>{MiniGames::CandyTree, MiniGames::None}))
        << "leaving the tree ended no second run";
}

}  // namespace
