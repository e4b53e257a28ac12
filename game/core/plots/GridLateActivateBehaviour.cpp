/*
 * Keeps the children of a plot decoration hidden until the plot opens. While the plot is closed
 * the object sits one level above its ground; once it opens, the object moves back under the
 * ground and its children appear. Awake prepares this, and after the game is initialised it either
 * shows them or waits for GridPrepared.
 */
#include "game/core/plots/GridLateActivateBehaviour.h"

#include "foundation/scheduling/CoroutineController.h"
#include "game/core/flow/GameController.h"
#include "game/core/plots/GridBehaviour.h"

namespace game {

namespace {
using ZantraCoroutine::CoroutineController;
constexpr float ShowDelay = 0.3f;
}  // namespace

void GridLateActivateBehaviour::Awake() {
    engine::SceneObject* parent = Object().Parent();
    if (parent) {
        _parentGrid = parent->GetComponentInParent<GridBehaviour>(true);
        _parentGround = &parent->GetTransform();
    }
    SetParentByGridStatus();
    _activateAfterGridOpen.clear();
    // Collected after the move, since an inactive ground would make every child count as inactive,
    // and before the hiding below. Children already inactive are never switched on here.
    for (const auto& child : Object().Children())
        if (child->ActiveInHierarchy()) _activateAfterGridOpen.emplace_back(child.get());
    ShowChildrenByGridStatus();
    engine::Ref<GridLateActivateBehaviour> self(this);
    if (auto* game = GameController::Instance())
        game->DoAfterInitialized([self] {
            if (self) self->GameInitialized();
        });
}

void GridLateActivateBehaviour::GameInitialized() {
    GridBehaviour* grid = _parentGrid.Get();
    if (!grid) return;
    if (grid->IsOpen()) {
        OnGridPrepared();
    } else if (!_subscribed) {
        grid->GridPrepared().Subscribe(engine::Delegate<>(this, &GridLateActivateBehaviour::OnGridPrepared));
        _subscribed = true;
    }
}

// GridPrepared is raised before the plot's open flag is written, so the status is read only after
// the delay.
void GridLateActivateBehaviour::OnGridPrepared() {
    engine::Ref<GridLateActivateBehaviour> self(this);
    CoroutineController::DoAfterGivenTime(ShowDelay, [self] {
        if (!self) return;
        self->SetParentByGridStatus();
        self->ShowChildrenByGridStatus();
        if (self->_subscribed && self->_parentGrid) {
            self->_parentGrid->GridPrepared().Unsubscribe(
                engine::Delegate<>(self.Get(), &GridLateActivateBehaviour::OnGridPrepared));
        }
        self->_subscribed = false;
        self->_activateAfterGridOpen.clear();
    });
}

// The closed branch climbs one level per call, while the open branch returns to the stored ground
// and can be repeated.
void GridLateActivateBehaviour::SetParentByGridStatus() {
    GridBehaviour* grid = _parentGrid.Get();
    if (!grid) return;
    engine::Transform& transform = GetTransform();
    if (grid->IsOpen()) {
        if (_parentGround) transform.SetParent(_parentGround.Get());
    } else if (engine::Transform* parent = transform.Parent()) {
        transform.SetParent(parent->Parent());
    }
}

void GridLateActivateBehaviour::ShowChildrenByGridStatus() {
    const bool open = _parentGrid && _parentGrid->IsOpen();
    for (const auto& child : _activateAfterGridOpen)
        if (child) child->SetActive(open);
}

// The delegate points at this object, so it must not stay subscribed.
void GridLateActivateBehaviour::OnDestroy() {
    if (_subscribed && _parentGrid)
        _parentGrid->GridPrepared().Unsubscribe(
            engine::Delegate<>(this, &GridLateActivateBehaviour::OnGridPrepared));
    _subscribed = false;
}

}  // namespace game
