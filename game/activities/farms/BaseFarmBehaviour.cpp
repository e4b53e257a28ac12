/*
 * Runs a farm's crop cycle and tells farmers about it. Set-up is delayed until the game is
 * initialised, then ties the farm to its plot and decides whether it is ready. Farmers come in
 * through trigger contacts; each entry is recorded and answered with a call back to the farmer,
 * which then listens to the work events. Completing work moves the step on first and raises the
 * event second.
 */
#include "game/activities/farms/BaseFarmBehaviour.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "foundation/scheduling/CoroutineController.h"
#include "game/activities/farms/IBaseFarmer.h"
#include "game/core/flow/GameController.h"
#include "game/core/plots/GridBehaviour.h"

namespace game {

void BaseFarmBehaviour::Awake() {
    _currentWorkingType = FarmWorkingType::Sow;
}

void BaseFarmBehaviour::Start() {
    GameController* game = GameController::Instance();
    if (!game) return;
    // Both callbacks run later and may outlive the farm, so they hold a Ref and look it up again
    // instead of keeping the raw pointer.
    engine::Ref<BaseFarmBehaviour> self(this);
    game->DoAfterInitialized([self] {
        ZantraCoroutine::CoroutineController::DoAfterFixedUpdate([self] {
            if (BaseFarmBehaviour* farm = self.Get()) farm->SetUp();
        });
    });
}

void BaseFarmBehaviour::OnDestroy() {
    UnsubscribeGrid();
}

void BaseFarmBehaviour::SetUp() {
    if (!ParentGridBehaviour) ParentGridBehaviour = Object().GetComponentInParent<GridBehaviour>(true);
    if (GridBehaviour* grid = ParentGridBehaviour.Get()) {
        // Dropping the earlier subscription first keeps a repeated set-up from hearing the same
        // plot twice.
        UnsubscribeGrid();
        grid->GridPrepared().Subscribe(this, &BaseFarmBehaviour::OnGridPrepared);
        subscribedGrid_ = grid;
    }
    // Set before the hook below, so an override of OnGameInitialized can already read it.
    FarmReady = IsActiveAndEnabled();
    OnGameInitialized();
}

void BaseFarmBehaviour::UnsubscribeGrid() {
    if (GridBehaviour* grid = subscribedGrid_.Get())
        grid->GridPrepared().Unsubscribe(this, &BaseFarmBehaviour::OnGridPrepared);
    // Kept apart from the public ParentGridBehaviour, so the unsubscribe reaches the plot that was
    // really subscribed to even if that field has changed.
    subscribedGrid_ = nullptr;
}

std::vector<IBaseFarmer*> BaseFarmBehaviour::Farmers() const {
    std::vector<IBaseFarmer*> farmers;
    for (const FarmerEntry& entry : _farmers)
        if (entry.Alive) farmers.push_back(entry.Farmer);
    return farmers;
}

void BaseFarmBehaviour::EnterFarmArea(IBaseFarmer* farmer) {
    // IBaseFarmer gives no life check, so the farmer is also cast to engine::Object. One that is
    // no Object gets a null Ref and is left out of Farmers().
    _farmers.push_back({farmer, engine::Ref<engine::Object>(dynamic_cast<engine::Object*>(farmer))});
    farmer->FarmAreaEntered(this);
}

void BaseFarmBehaviour::ExitFarmArea(IBaseFarmer* farmer) {
    const auto it = std::find_if(_farmers.begin(), _farmers.end(),
                                 [farmer](const FarmerEntry& entry) { return entry.Farmer == farmer; });
    if (it != _farmers.end()) _farmers.erase(it);
    // The farmer is told even when no entry was found.
    farmer->FarmAreaExit(this);
}

std::vector<engine::Vector3> BaseFarmBehaviour::GetMovementPath() {
    return {GetTransform().Position()};
}

FarmWorkingType BaseFarmBehaviour::GetNextFarmWorkingType(FarmWorkingType type) {
    switch (type) {
        case FarmWorkingType::Sow:
            return FarmWorkingType::Water;
        case FarmWorkingType::Water:
            return FarmWorkingType::Harvest;
        case FarmWorkingType::Harvest:
            return FarmWorkingType::Sow;
    }
    return FarmWorkingType::Sow;
}

void BaseFarmBehaviour::ChangeFarmWorkingType() {
    _currentWorkingType = GetNextFarmWorkingType(_currentWorkingType);
}

void BaseFarmBehaviour::OnWorkCompleted() {
    ChangeFarmWorkingType();
    farmWorkCompleted_.Raise(this);
}

void BaseFarmBehaviour::OnWorkStarted() {
    farmWorkStarted_.Raise(this);
}

}  // namespace game
