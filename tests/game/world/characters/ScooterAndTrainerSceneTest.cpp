/*
 * Plays one long session in the built world: a free scooter ride, parking, a walk on foot, and a
 * trade of 100 calories with the personal trainer after an advert. Buttons are clicked and the
 * avatar is moved, so the world's own screens and zones carry each step to the next, while the
 * advert's result is raised by hand. The order matters, because values measured along the way,
 * such as the ride time left at parking, are compared again with the player data at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/ui/RewardedButtonBehaviour.h"
#include "content/world/CharacterObjects.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Selectable.h"
#include "foundation/device/InternetConnectionController.h"
#include "game/core/config/GameConfig.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/flow/GameController.h"
#include "game/core/player/PlayerData.h"
#include "game/core/plots/GridController.h"
#include "game/screens/cards/NPCInteractionUIElement.h"
#include "game/screens/cards/ScooterContainerElement.h"
#include "game/screens/hud/InGamePanel.h"
#include "game/world/avatar/MovementBehaviour.h"
#include "game/world/avatar/Player.h"
#include "game/world/avatar/PlayerScooterBehaviour.h"
#include "game/world/avatar/ScooterBehaviour.h"
#include "game/world/characters/PersonalTrainerBehaviour.h"
#include "game/world/characters/SpeechBalloonWithImage.h"
#include "tests/support/ads/HeldAdController.h"
#include "tests/support/game/world/AvatarWorld.h"

namespace {

using engine::Vector3;
using game::PlayerData;

// The built world with the HUD shown; plot 4750 stands in for the scooter's plot, which the small table
// lacks; the personal trainer waits by its own plot.
class ScooterAndTrainerSceneTest : public testsupport::game::AvatarWorldTest {
  protected:
    void SetUp() override {
        AvatarWorldTest::SetUp();
        ZantraUtils::InternetConnectionController::SetHasConnection(true);
        LoadWorld();
        ads = &testsupport::ads::HeldAdController::Add();
        // The plot and the switch are set before the HUD and the card are activated, so both come
        // up with the scooter already available.
        world.Grids->SetScooterLandId(4750);
        world.Game->ScooterEnabled = true;  // copied from the remote switch by the game's own start-up
        world.Screens.InGame->Object().SetActive(true);
        card = world.Screens.InGame->_scooterContainerElement.Get();
        card->Object().SetActive(true);
        prompt = engine::SceneObject::FindObjectOfType<game::NPCInteractionUIElement>(true);
        trainer = engine::SceneObject::FindObjectOfType<game::PersonalTrainerBehaviour>(true);
        Steps(1);
    }
    static float Walked() { return PlayerData::Instance().WalkingDistance(); }
    static float RideLeft() { return PlayerData::Instance().ScooterRemainingTime(); }
    // Needs an object that carries a Button. The result is passed on so that a test can stop when
    // the click was not accepted.
    bool Click(const engine::Ref<engine::SceneObject>& object) {
        return object->GetComponent<engine::Button>()->Click();
    }
    // The trainer's corner of its plot, as the world builder places it.
    static Vector3 TrainerSpot() {
        return game::GridController::CalculateWorldPosition(content::PersonalTrainerGridId) +
               Vector3{3.0f, 0.0f, 3.0f};
    }
    // Takes a spot on the ground and adds the offset at which the avatar stands. The two steps let
    // the zones notice the new position before a test looks at the outcome.
    void StandAt(Vector3 groundSpot) {
        Avatar().GetTransform().SetPosition(groundSpot + game::GameConfig::PlayerOffset);
        Steps(2);
    }

    testsupport::ads::HeldAdController* ads = nullptr;
    game::ScooterContainerElement* card = nullptr;
    game::NPCInteractionUIElement* prompt = nullptr;
    game::PersonalTrainerBehaviour* trainer = nullptr;
};

TEST_F(ScooterAndTrainerSceneTest, TheAvatarRidesTheScooterAndTradesItsCaloriesWithTheTrainer) {
    game::ScooterBehaviour* scooter = Avatar().PlayerScooterBehaviour->Scooter();
    ASSERT_NE(scooter, nullptr);
    // Read before the ride, as the base for the raised speed and for the return to normal.
    const float walkingSpeed = Movement().MovementSpeed;

    // The first ride is free.
    ASSERT_TRUE(card->_scooterRewardedButton->RewardedButton()->Click());
    // No reason was recorded, so no advert was requested for this ride.
    EXPECT_TRUE(ads->Reasons.empty());
    EXPECT_TRUE(PlayerData::Instance().ScooterUsedFirstTime());
    EXPECT_TRUE(scooter->IsRiding);
    EXPECT_FLOAT_EQ(RideLeft(), 45.0f);

    // One second of riding with a finger down: triple distance, 1.5 times the speed.
    StartDrag({0.0f, 10.0f});
    // Read after the drag has begun, so that just the 50 steps below, 1 second, count towards the
    // distance of 3.
    const float walkedBefore = Walked();
    Steps(50);
    EXPECT_NEAR(Walked() - walkedBefore, 3.0f, 1e-3f);
    // The drag itself takes 2 steps of ride time, which makes 52 with the 50 above: 45 - 1.04
    // leaves 43.96 seconds.
    EXPECT_NEAR(RideLeft(), 45.0f - 52 * 0.02f, 1e-3f);
    EXPECT_NEAR(Movement().MovementSpeed, walkingSpeed * 1.5f, 1e-3f);
    EXPECT_TRUE(card->_rideOffButton->ActiveSelf());

    // Off the scooter: the time stands, walking counts once and the speed is back.
    ASSERT_TRUE(Click(card->_rideOffButton));
    const float parkedAt = RideLeft();
    const float walkedParked = Walked();
    Steps(25);
    EXPECT_FLOAT_EQ(RideLeft(), parkedAt);
    // Half a second on foot adds 0.5, so the count runs at 1 a second walking and 3 a second
    // riding, and does not follow the speed factor of 1.5.
    EXPECT_NEAR(Walked() - walkedParked, 0.5f, 1e-3f);
    EXPECT_NEAR(Movement().MovementSpeed, walkingSpeed, 1e-3f);
    EXPECT_TRUE(scooter->IsScooterTaken);
    EXPECT_TRUE(card->_rideButton->ActiveSelf());
    Release();
    Steps(1);

    // To the trainer with 100 calories.
    game::CalorieController& calories = *world.Calories;
    calories.SetCalorie(100.0f);
    const float energyBefore = calories.Energy();
    // Four units from the trainer is inside the greeting zone but outside the offer zone: the
    // balloon speaks while the prompt stays hidden.
    StandAt(TrainerSpot() + Vector3{0.0f, 0.0f, 4.0f});
    EXPECT_TRUE(trainer->_speechBalloon->Object().ActiveSelf());
    EXPECT_EQ(trainer->_speechBalloon->_lowerText->GetText(), "+250");
    Steps(60);
    EXPECT_FALSE(trainer->IsMoving()) << "at its greeting pose";
    EXPECT_FALSE(prompt->_container->ActiveSelf());

    // Close enough for the offer zone, so the prompt appears.
    StandAt(TrainerSpot() + Vector3{-2.0f, 0.0f, -2.0f});
    ASSERT_TRUE(prompt->_container->ActiveSelf());
    ASSERT_TRUE(prompt->_rewardedIcon->Object().GetComponent<engine::Button>()->Click());
    // The whole list is compared, so this also shows that the trade asked for one advert and the
    // scooter for none.
    EXPECT_EQ(ads->Reasons, std::vector<std::string>{"PersonalTrainer"});
    prompt->_rewardedButtonBehaviour->AdResulted.Raise(true);
    // A second report of the same advert must find no action left to run.
    prompt->_rewardedButtonBehaviour->AdResulted.Raise(true);

    // The starting energy comes from the world, so the gain of 100 * 2.5 may hit the capacity. The
    // cast gives std::min two arguments of the same type.
    const float energyAfter = std::min(energyBefore + 250.0f, static_cast<float>(calories.EnergyCapacity()));
    EXPECT_FLOAT_EQ(calories.Energy(), energyAfter);
    EXPECT_EQ(calories.Calorie(), 0.0f);
    EXPECT_FALSE(prompt->_container->ActiveSelf());
    EXPECT_EQ(trainer->_speechBalloon->_text->GetText(), "NPC/PTGetCalorie");

    // What is saved.
    PlayerData& data = PlayerData::Instance();
    EXPECT_FLOAT_EQ(data.Energy(), energyAfter);
    EXPECT_EQ(data.Calorie(), 0.0f);
    // At least 90 steps have passed since the scooter was parked, and the remaining ride time is
    // still the one read then.
    EXPECT_FLOAT_EQ(data.ScooterRemainingTime(), parkedAt);
    EXPECT_TRUE(data.ScooterUsedFirstTime());
}

}  // namespace
