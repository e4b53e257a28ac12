/*
 * Feeds the energy meter and its capacity from the player data into the shared bar logic. Value
 * changes and the journey reset share one path that tweens from an old value, while capacity
 * upgrades take another.
 */
#include "game/screens/hud/EnergyResourceContainerElement.h"

#include "game/core/economy/CalorieController.h"
#include "game/core/finish/FinishController.h"
#include "game/core/player/PlayerData.h"

namespace game {

std::int64_t EnergyResourceContainerElement::Capacity() const {
    return PlayerData::Instance().EnergyCapacity();
}

float EnergyResourceContainerElement::Current() const {
    return PlayerData::Instance().Energy();
}

void EnergyResourceContainerElement::OnCapacityUpgrade() {
    CapacityUpgradeTween();
}

void EnergyResourceContainerElement::OnReset() {
    // Reported as a change from zero, so the bar runs up from empty to the energy the player has
    // now.
    OnResourceValueChanged(0.0f);
}

void EnergyResourceContainerElement::OnResourceValueChanged(float oldValue) {
    ResourceValueTween(oldValue);
}

void EnergyResourceContainerElement::SubscribeChangeEvent() {
    // The energy events live on the calorie controller; if there is none, the reset below is still
    // followed.
    if (CalorieController* calories = CalorieController::Instance()) {
        calories->EnergyChanged().Subscribe(this, &EnergyResourceContainerElement::OnResourceValueChanged);
        calories->EnergyCapacityChanged().Subscribe(this, &EnergyResourceContainerElement::OnCapacityUpgrade);
    }
    FinishController::Reset().Subscribe(this, &EnergyResourceContainerElement::OnReset);
}

void EnergyResourceContainerElement::UnSubscribeChangeEvent() {
    // The static reset event outlives every scene; the controller's own events go with it.
    FinishController::Reset().Unsubscribe(this, &EnergyResourceContainerElement::OnReset);
    // The remaining handlers sit on the controller itself, so with no controller there is nothing
    // left to remove.
    if (!CalorieController::IsInstantiated()) return;
    if (CalorieController* calories = CalorieController::Instance()) {
        calories->EnergyChanged().Unsubscribe(this, &EnergyResourceContainerElement::OnResourceValueChanged);
        calories->EnergyCapacityChanged().Unsubscribe(this,
                                                      &EnergyResourceContainerElement::OnCapacityUpgrade);
    }
}

}  // namespace game
