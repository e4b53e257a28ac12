#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/animation/Animator.h"
#include "foundation/device/InternetConnectionController.h"
#include "foundation/numbers/ScientificFloat.h"
#include "game/activities/minigames/MiniGameController.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/player/PlayerData.h"
#include "game/world/avatar/MovementBehaviour.h"
#include "game/world/avatar/Player.h"
#include "tests/support/game/world/AvatarWorld.h"

namespace {

using game::MiniGames;

// The meters after `ticks` walking-pad ticks facing the belt, each burning 0.2 of the rate, the rate
// growing by 2 % per tick once the facing time is past 3 s: whole calories burn, twice their number
// becomes energy and twice that coins.
struct Meters {
    float calorie, energy, coins;
};
Meters AfterPadTicks(int ticks, float rate, float calorie, float energy) {
    float coins = 0.0f;
    float facing = 0.0f;
    for (int i = 0; i < ticks; ++i) {
        facing += 0.2f;
        const float burnt = std::trunc(std::min(0.2f * rate, calorie));
        const float energyGain = std::trunc(2.0f * burnt);
        coins += std::trunc(2.0f * energyGain);
        energy += energyGain;
        calorie -= burnt;
        if (facing > 3.0f) rate *= 1.02f;
    }
    return {calorie, energy, coins};
}

class WalkingPadSceneTest : public testsupport::game::AvatarWorldTest {
  protected:
    // Frames of 1/16 s: the pad's 0.2 s ticks then fall every fourth frame, four per second.
    static constexpr double kFrame = 0.0625;
    void Frames(int n) { RunFrames(n, kFrame); }
};

TEST_F(WalkingPadSceneTest, TheAvatarWalksOntoThePadAndRunsAgainstItsBeltForTenSeconds) {
    LoadWorld();
    ZantraUtils::InternetConnectionController::SetHasConnection(true);
    world.Calories->SetCalorieCapacity(5000);
    world.Calories->SetEnergyCapacity(100000);
    world.Calories->SetCalorie(5000.0f);
    world.Calories->SetEnergy(0.0f);
    const float distanceBefore = game::PlayerData::Instance().WalkingDistance();

    // A finger drags up the screen: the avatar walks north from its start plot onto the pad of 4849.
    Press(kCentre);
    Frames(1);
    MoveFinger({kCentre.x, kCentre.y + 60.0f});
    int frames = 1;
    while (Dispatcher().CurrentMinigame() != MiniGames::WalkingPad && frames < 200) {
        Frames(1);
        ++frames;
    }
    ASSERT_EQ(Dispatcher().CurrentMinigame(), MiniGames::WalkingPad) << "reached the pad";
    EXPECT_TRUE(AvatarAnimator().GetBool("Sprint"));

    // The finger swings left of where it went down: the avatar turns west, against the belt, and runs
    // into the pad's console.
    MoveFinger({kCentre.x - 60.0f, kCentre.y});
    Frames(160);  // ten seconds
    frames += 160;
    EXPECT_TRUE(Dispatcher().isFacingForward);
    EXPECT_EQ(Dispatcher().CurrentMinigame(), MiniGames::WalkingPad) << "still on the pad";

    const float rate = world.Calories->CalculateBurnAmount(MiniGames::WalkingPad);
    EXPECT_FLOAT_EQ(rate, 55.0f);
    const Meters expected = AfterPadTicks(40, rate, 5000.0f, 0.0f);
    EXPECT_EQ(world.Calories->Calorie(), expected.calorie);
    EXPECT_EQ(world.Calories->Energy(), expected.energy);
    EXPECT_EQ(static_cast<float>(*game::PlayerData::Instance().CoinAmount()), expected.coins);
    // The rate grew: more than 40 ticks at the base rate would have burnt.
    EXPECT_LT(expected.calorie, 5000.0f - 40 * 11.0f);

    // Each physics step with the finger down, online and movement on, from the first held frame on.
    EXPECT_NEAR(game::PlayerData::Instance().WalkingDistance() - distanceBefore, (frames - 1) * kFrame,
                2 * kFrame);

    // Let go: the belt carries the avatar off the back of the pad, which ends the activity.
    std::vector<MiniGames> ended;
    game::MiniGameController::MiniGameEnded().Subscribe(
        engine::Delegate<MiniGames>::Wrap([&](MiniGames kind) { ended.push_back(kind); }));
    Release();
    Frames(16);
    EXPECT_EQ(ended, std::vector<MiniGames>{MiniGames::WalkingPad});
    EXPECT_FALSE(AvatarAnimator().GetBool("Sprint"));
    const float calorie = world.Calories->Calorie();
    Frames(8);
    EXPECT_EQ(world.Calories->Calorie(), calorie) << "no burning off the pad";
}

}  // namespace
