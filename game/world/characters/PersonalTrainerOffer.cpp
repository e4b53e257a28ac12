/*
 * Shows or hides the trade prompt as the player crosses the zone, and carries out the trade when
 * the prompt calls the action back. Interact reads _entered, which the trigger code sets just
 * before calling it.
 */
#include "game/world/characters/PersonalTrainerOffer.h"

#include "game/core/config/GameConfig.h"
#include "game/core/economy/CalorieController.h"
#include "game/world/characters/BaseNPCBehaviour.h"

namespace game {

void PersonalTrainerOffer::Interact() {
    const CalorieController* calories = CalorieController::Instance();
    const float c = calories ? calories->Calorie() : 0.0f;
    if (game::BaseNPCBehaviour* trainer = BaseNPCBehaviour()) {
        engine::Ref<PersonalTrainerOffer> self(this);
        trainer->ToggleInteractionUIInternal(
            _entered && c >= 1.0f,
            [self] {
                if (PersonalTrainerOffer* offer = self.Get()) offer->RewardedVideoAction();
            },
            this);
    }
    // The camera follows entry alone, so it also comes on for a player with less than one calorie.
    if (engine::SceneObject* cam = _trainerCam.Get()) cam->SetActive(_entered);
}

void PersonalTrainerOffer::RewardedVideoAction() {
    CalorieController* calories = CalorieController::Instance();
    if (!calories) return;
    // The amount is read before the reset below; 40 calories at a ratio of 0.5 add 20 energy.
    const float c = calories->Calorie();
    const float r = GameConfig::Instance().PersonalTrainerCalorieToEnergyRatio.Value();
    calories->SetCalorie(0.0f);
    calories->ChangeFatness(-static_cast<float>(calories->CalorieCapacity()), nullptr);
    calories->AddEnergy(c * r);
    _entered = false;
    game::BaseNPCBehaviour* trainer = BaseNPCBehaviour();
    if (!trainer) return;
    trainer->ToggleInteractionUIInternal(false, {}, this);
    // The calories are already zero here, so the trainer switches to its line for a player without
    // any.
    trainer->RewardedVideoAction();
}

}  // namespace game
