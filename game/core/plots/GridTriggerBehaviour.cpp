#include "game/core/plots/GridTriggerBehaviour.h"

#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "foundation/scheduling/CoroutineController.h"
#include "game/core/config/GameConfig.h"
#include "game/core/flow/GameController.h"
#include "game/core/plots/GridBehaviour.h"
#include "game/core/plots/GridController.h"
#include "game/world/avatar/MovementBehaviour.h"
#include "game/world/avatar/Player.h"

namespace game {

namespace {
using ZantraCoroutine::CoroutineController;

// Before the plots are set up (the saved open plots marked) a trigger's entry and exit mean nothing.
bool PlotsSetUp() {
    auto* controller = engine::SceneObject::FindObjectOfType<GridController>(true);
    return controller && controller->IsInitialized();
}
}  // namespace

bool GridTriggerBehaviour::IsPlayer(engine::Collider& other) {
    return engine::Layers::LayerToName(other.Object().Layer()) == "Player";
}

void GridTriggerBehaviour::Start() {
    _isRewardedGrid = _grid && _grid->IsRewardedGrid;
    _rewardedCheck = false;
}

void GridTriggerBehaviour::OnTriggerEnter(engine::Collider& other) {
    GridBehaviour* grid = _grid.Get();
    if (!grid) return;
    if (!PlotsSetUp() || !IsPlayer(other)) return;
    if (auto* game = GameController::Instance()) game->SetIsPlayerInGridTrigger(true);
    if (!_isRewardedGrid && !grid->IsOpen()) {
        grid->DecreaseMoney();
        return;
    }
    if (grid->IsOpen() || _rewardedCheck || !GameConfig::Instance().RewardedLandsEnabled.Value()) return;
    grid->WatchRewardedVideo();
    _rewardedCheck = true;
    EndDrag(other);
    engine::Ref<GridTriggerBehaviour> self(this);
    CoroutineController::DoAfterGivenTime(5.0f, [self] {
        if (self) self->_rewardedCheck = false;
    });
}

void GridTriggerBehaviour::EndDrag(engine::Collider& other) {
    Player* player = other.Object().GetComponent<Player>();
    MovementBehaviour* movement = player ? player->Movement() : nullptr;
    if (!movement) return;
    movement->Deinitialize();
    movement->Initialize();
}

void GridTriggerBehaviour::OnTriggerExit(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    GridBehaviour* grid = _grid.Get();
    if (!grid) return;
    // As with entering: settling the drain on leaving would otherwise buy a plot whose price is at most 1
    // (the start plot, which the avatar leaves when a restart moves it before the saved open plots are
    // marked) and list it twice.
    if (!PlotsSetUp()) return;
    if (!_isRewardedGrid && !grid->IsOpen()) grid->StopDecreasingMoney();
    if (!grid->Triggers) return;
    grid->Triggers->SetActive(false);
    engine::Ref<GridBehaviour> gridRef(grid);
    CoroutineController::DoAfterGivenTime(0.1f, [gridRef] {
        // An open plot keeps its trigger hidden (the rest may have been paid on leaving).
        if (gridRef && gridRef->Triggers && !gridRef->IsOpen()) gridRef->Triggers->SetActive(true);
    });
}

void GridTriggerBehaviour::OnDisable() {
    if (GameController::IsInstantiated())
        if (auto* game = GameController::Instance()) game->SetIsPlayerInGridTrigger(false);
}

}  // namespace game
