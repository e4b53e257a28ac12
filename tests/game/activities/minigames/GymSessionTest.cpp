#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Transform.h"
#include "game/activities/minigames/BarbellBehaviour.h"
#include "game/activities/minigames/MiniGameController.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/input/InputController.h"
#include "game/core/player/PlayerData.h"
#include "game/world/avatar/AnimationBehaviour.h"
#include "game/world/avatar/MovementBehaviour.h"
#include "game/world/avatar/Player.h"
#include "game/world/feedback/RandomCoinController.h"
#include "tests/game/activities/minigames/GymSpotFixture.h"

namespace {

using game::MiniGames;

// A scripted session in the avatar world: the avatar steps up to the barbell, the start panel shows, the
// player presses start and taps the screen 20 times, a finger's touch every 0.1 s, and walks away.
class GymSessionTest : public gymtest::GymSpotTest {
  protected:
    // A press and release at one spot clear of the interface: the input controller's tap.
    void TouchAndRelease() {
        Press({200.0f, 1500.0f});
        Steps(1);
        Release();
        Steps(1);
    }
};

TEST_F(GymSessionTest, TwentyTapsLiftTheBarbellOnceAndPayItsCaloriesInEnergyAndCoins) {
    auto& calories = *world.Calories;
    calories.SetCalorieCapacity(5000);
    calories.SetCalorie(5000.0f);
    calories.SetEnergy(0.0f);
    const float coins = static_cast<float>(*game::PlayerData::Instance().CoinAmount());
    auto& barbell = SpotOn<game::BarbellBehaviour>(4849);
    int tosses = 0;
    game::RandomCoinController::CoinTossed().Subscribe(engine::Delegate<>::Wrap([&] { ++tosses; }));

    int raisedTaps = 0;
    game::InputController::Tapped().Subscribe(
        engine::Delegate<engine::Vector3>::Wrap([&](engine::Vector3) { ++raisedTaps; }));
    PlaceAvatarOn(4849, {0.0f, 0.0f, 0.5f});
    Steps(1);
    ASSERT_EQ(Dispatcher().ActiveMinigame(), &barbell) << "the start panel shows for the barbell";
    ClickStart();
    int burningTaps = 0;
    for (int tap = 0; tap < 20; ++tap) {
        if (barbell.MiniGameInProgress() &&
            barbell._barbell->GetTransform().Parent() == Animations().HalterBone.Get())
            ++burningTaps;
        TouchAndRelease();
        Steps(3);
    }
    ASSERT_TRUE(StepUntil([&] { return !barbell.IsMiniGameActive(); }, 3.0));
    EXPECT_EQ(raisedTaps, 20);

    // The first taps come while the avatar bends over the bar; from the pick-up on, each tap until the top
    // burns 3 % of a lift, the top a whole lift.
    EXPECT_EQ(burningTaps, 10);
    const float burnt = burningTaps * Whole(0.03f) + Whole(1.0f);
    EXPECT_EQ(burnt, 1310.0f);
    EXPECT_EQ(calories.Calorie(), 5000.0f - burnt);
    EXPECT_EQ(calories.Energy(), 2.0f * burnt) << "two energy per calorie";
    EXPECT_EQ(static_cast<float>(*game::PlayerData::Instance().CoinAmount()) - coins, 4.0f * burnt)
        << "two coins per energy";
    EXPECT_GT(tosses, 0) << "each tap tosses for the bonus coin";
    EXPECT_TRUE(Movement().MovementEnabled());
    EXPECT_FALSE(BarShown());

    // The current activity lasts until the avatar walks away.
    EXPECT_EQ(Dispatcher().CurrentMinigame(), MiniGames::Barbell);
    EXPECT_TRUE(ended.empty());
    PlaceAvatarOn(4749);
    Steps(2);
    EXPECT_EQ(ended, std::vector<MiniGames>{MiniGames::Barbell});
    EXPECT_EQ(Dispatcher().CurrentMinigame(), MiniGames::None);
}

}  // namespace
