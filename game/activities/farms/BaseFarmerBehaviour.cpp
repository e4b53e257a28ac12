/*
 * Links a character to the farm it stands on. A trigger contact calls the farm, and the farm
 * decides whether to answer with an area call; that answer, not the contact, stores the farm and
 * subscribes to its work events. Those events are passed on to the protected hooks together with
 * the farm's step.
 */
#include "game/activities/farms/BaseFarmerBehaviour.h"

#include "engine/core/SceneObject.h"
#include "game/activities/farms/BaseFarmBehaviour.h"

namespace game {

void BaseFarmerBehaviour::Awake() {
    // A cast across to the interface; the result is null when the component does not implement it.
    _baseFarmer = dynamic_cast<IBaseFarmer*>(_farmerComponent.Get());
}

bool BaseFarmerBehaviour::CanFreeRewarded() const {
    const BaseFarmBehaviour* farm = _farmBehaviour.Get();
    return farm && farm->CanFreeRewarded;
}

void BaseFarmerBehaviour::OnTriggerEnter(engine::Collider& other) {
    if (BaseFarmBehaviour* farm = other.Object().GetComponent<BaseFarmBehaviour>()) farm->EnterFarmArea(this);
}

void BaseFarmerBehaviour::OnTriggerExit(engine::Collider& other) {
    if (BaseFarmBehaviour* farm = other.Object().GetComponent<BaseFarmBehaviour>()) farm->ExitFarmArea(this);
}

void BaseFarmerBehaviour::OnDestroy() {
    if (BaseFarmBehaviour* farm = _farmBehaviour.Get()) UnsubscribeFarm(*farm);
    // The farm's own list is not touched here; its Ref to this farmer goes dead instead.
    _farmBehaviour = nullptr;
}

void BaseFarmerBehaviour::SubscribeFarm(BaseFarmBehaviour& farm) {
    farm.FarmWorkStarted().Subscribe(this, &BaseFarmerBehaviour::OnFarmWorkStarted);
    farm.FarmWorkCompleted().Subscribe(this, &BaseFarmerBehaviour::OnFarmWorkCompleted);
}

void BaseFarmerBehaviour::UnsubscribeFarm(BaseFarmBehaviour& farm) {
    farm.FarmWorkStarted().Unsubscribe(this, &BaseFarmerBehaviour::OnFarmWorkStarted);
    farm.FarmWorkCompleted().Unsubscribe(this, &BaseFarmerBehaviour::OnFarmWorkCompleted);
}

void BaseFarmerBehaviour::FarmAreaEntered(BaseFarmBehaviour* farm) {
    _farmBehaviour = farm;
    if (farm) SubscribeFarm(*farm);
}

void BaseFarmerBehaviour::FarmAreaExit(BaseFarmBehaviour* farm) {
    _farmBehaviour = nullptr;
    // Unsubscribes from the farm that was passed in, so the order of clearing the stored Ref does
    // not matter.
    if (farm) UnsubscribeFarm(*farm);
}

void BaseFarmerBehaviour::OnFarmWorkCompleted(BaseFarmBehaviour* farm) {
    // The farm has already moved on: after sowing, the hook receives Water.
    if (farm) OnFarmCompleted(farm->CurrentWorkingType());
}

void BaseFarmerBehaviour::OnFarmWorkStarted(BaseFarmBehaviour* farm) {
    if (farm) OnFarmStarted(farm->CurrentWorkingType());
}

}  // namespace game
