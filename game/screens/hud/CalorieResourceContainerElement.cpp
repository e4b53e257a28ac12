/*
 * Feeds the calorie meter and its capacity from the player data into the shared bar logic, and
 * ties the bar's tweens to the events that announce a change. The events carry at most the old
 * value; the current one is read back through Current.
 */
#include "game/screens/hud/CalorieResourceContainerElement.h"

#include "game/core/economy/CalorieController.h"
#include "game/core/finish/FinishController.h"
#include "game/core/player/PlayerData.h"

namespace game {

std::int64_t CalorieResourceContainerElement::Capacity() const {
    return static_cast<std::int64_t>(PlayerData::Instance().CalorieCapacity());
}

float CalorieResourceContainerElement::Current() const {
    return PlayerData::Instance().Calorie();
}

// A capacity change has its own tween and does not go through the value path below.
void CalorieResourceContainerElement::OnCapacityUpgrade() {
    CapacityUpgradeTween();
}

void CalorieResourceContainerElement::OnReset() {
    // Zero stands in as the old value, so the bar refills from empty to the current calories.
    OnResourceValueChanged(0.0f);
}

void CalorieResourceContainerElement::OnResourceValueChanged(float oldValue) {
    ResourceValueTween(oldValue);
}

void CalorieResourceContainerElement::SubscribeChangeEvent() {
    // Without a controller the bar still listens for the reset below.
    if (CalorieController* calories = CalorieController::Instance()) {
        calories->CalorieChanged().Subscribe(this, &CalorieResourceContainerElement::OnResourceValueChanged);
        calories->CalorieCapacityChanged().Subscribe(this,
                                                     &CalorieResourceContainerElement::OnCapacityUpgrade);
    }
    FinishController::Reset().Subscribe(this, &CalorieResourceContainerElement::OnReset);
}

void CalorieResourceContainerElement::UnSubscribeChangeEvent() {
    // The static reset event outlives every scene; the controller's own events go with it.
    FinishController::Reset().Unsubscribe(this, &CalorieResourceContainerElement::OnReset);
    // Asked before Instance(), so teardown stops here once the controller is gone; the reset
    // handler has already been removed by then.
    if (!CalorieController::IsInstantiated()) return;
    if (CalorieController* calories = CalorieController::Instance()) {
        calories->CalorieChanged().Unsubscribe(this,
                                               &CalorieResourceContainerElement::OnResourceValueChanged);
        calories->CalorieCapacityChanged().Unsubscribe(this,
                                                       &CalorieResourceContainerElement::OnCapacityUpgrade);
    }
}

}  // namespace game
