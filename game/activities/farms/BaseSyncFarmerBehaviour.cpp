/*
 * Treats a group of partner farms as one workplace. Two lists carry this: the farms whose events
 * are heard, and the farm areas the farmer is standing in now. The first entry registers the whole
 * group and the last exit releases it, while moves between the areas change just the second list.
 * A completed step is passed on once the active, ready farms agree on it.
 */
#include "game/activities/farms/BaseSyncFarmerBehaviour.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace game {

bool BaseSyncFarmerBehaviour::CanFreeRewarded() const {
    return std::any_of(
        _farmBehaviours.begin(), _farmBehaviours.end(),
        [](const engine::Ref<BaseSyncFarmBehavior>& farm) { return farm && farm->CanFreeRewarded; });
}

engine::Vector3 BaseSyncFarmerBehaviour::GetFarmCenter() const {
    for (const engine::Ref<BaseSyncFarmBehavior>& farm : _farmBehaviours)
        if (farm && farm->IsActiveAndFarmReady()) return farm->GetTransform().Position();
    return GetTransform().Position();
}

bool BaseSyncFarmerBehaviour::IsRegistered(const BaseSyncFarmBehavior& farm) const {
    return std::find(_farmBehaviours.begin(), _farmBehaviours.end(), &farm) != _farmBehaviours.end();
}

void BaseSyncFarmerBehaviour::RegisterFarmEvents(BaseSyncFarmBehavior& farm) {
    // A second subscription would deliver each work event twice.
    if (IsRegistered(farm)) return;
    _farmBehaviours.emplace_back(&farm);
    SubscribeFarm(farm);
}

void BaseSyncFarmerBehaviour::UnregisterFarmEvents(BaseSyncFarmBehavior& farm) {
    const auto it = std::find(_farmBehaviours.begin(), _farmBehaviours.end(), &farm);
    if (it == _farmBehaviours.end()) return;
    _farmBehaviours.erase(it);
    UnsubscribeFarm(farm);
}

void BaseSyncFarmerBehaviour::FarmAreaEntered(BaseFarmBehaviour* entered) {
    auto* farm = dynamic_cast<BaseSyncFarmBehavior*>(entered);
    if (!farm) return;
    // Recorded before the early return below, because areas may overlap. Entering A, then B, then
    // leaving A leaves B in the list, so the group stays registered.
    _lastEnteredFarmBehaviours.emplace_back(farm);
    if (IsRegistered(*farm)) return;
    RegisterFarmEvents(*farm);
    for (const engine::Ref<BaseSyncFarmBehavior>& partner : farm->SynchronizedFarms)
        if (BaseSyncFarmBehavior* p = partner.Get()) RegisterFarmEvents(*p);
    // Registration comes first, so the choice covers the entered farm and its partners.
    _syncWorkingType = BaseSyncFarmBehavior::GetTargetWorkingType(_farmBehaviours);
    OnSyncFarmEntered();
}

void BaseSyncFarmerBehaviour::FarmAreaExit(BaseFarmBehaviour* left) {
    auto* farm = dynamic_cast<BaseSyncFarmBehavior*>(left);
    if (!farm) return;
    const auto entry = std::find(_lastEnteredFarmBehaviours.begin(), _lastEnteredFarmBehaviours.end(), farm);
    if (entry != _lastEnteredFarmBehaviours.end()) _lastEnteredFarmBehaviours.erase(entry);
    // Farms destroyed meanwhile no longer hold the farmer inside.
    std::erase_if(_lastEnteredFarmBehaviours, [](const engine::Ref<BaseSyncFarmBehavior>& f) { return !f; });
    if (!_lastEnteredFarmBehaviours.empty()) return;
    if (IsRegistered(*farm)) {
        UnregisterFarmEvents(*farm);
        // The last farm left may differ from the first one entered; its partner list must then
        // name the others for the whole group to be released.
        for (const engine::Ref<BaseSyncFarmBehavior>& partner : farm->SynchronizedFarms)
            if (BaseSyncFarmBehavior* p = partner.Get()) UnregisterFarmEvents(*p);
    }
    OnSyncFarmExit();
}

void BaseSyncFarmerBehaviour::OnFarmWorkCompleted(BaseFarmBehaviour* farm) {
    if (!farm) return;
    const FarmWorkingType next = farm->CurrentWorkingType();
    // Three farms finishing Sow one after another: the first two events find a farm still at Sow
    // and return, the third finds Water everywhere and reports it. Inactive or unready farms do
    // not hold the group back.
    for (const engine::Ref<BaseSyncFarmBehavior>& registered : _farmBehaviours)
        if (registered && registered->IsActiveAndFarmReady() && registered->CurrentWorkingType() != next)
            return;
    _syncWorkingType = next;
    OnSyncFarmCompleted(next);
}

void BaseSyncFarmerBehaviour::OnDestroy() {
    // The farms may outlive this farmer, so it leaves their events before it goes.
    for (const engine::Ref<BaseSyncFarmBehavior>& farm : _farmBehaviours)
        if (farm) UnsubscribeFarm(*farm);
    _farmBehaviours.clear();
    _lastEnteredFarmBehaviours.clear();
    BaseFarmerBehaviour::OnDestroy();
}

}  // namespace game
