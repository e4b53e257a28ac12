/*
 * Poses the figures of the end zone and sends the bodyguards to their place. A figure fetches its
 * animator on waking and fires its pose on its first frame; a bodyguard also waits for the plots
 * to be set up, then for the end bridge plot, runs to its end point and fires the pose again
 * there.
 */
#include "game/core/finish/EndGameCrowd.h"

#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "foundation/scheduling/CoroutineController.h"
#include "game/core/plots/GridBehaviour.h"
#include "game/core/plots/GridController.h"

namespace game {

std::optional<std::string> PoseTrigger(Actions action) {
    // Without a default case, a value that has no case of its own ends at the empty result, and
    // FirePose then leaves the animator alone.
    switch (action) {
        case Actions::Dance1:
            return "Dance1";
        case Actions::Dance2:
            return "Dance2";
        case Actions::Pos1:
            return "Pos1";
        case Actions::Talking:
            break;
    }
    return std::nullopt;
}

void EndGamePeopleBehaviour::Awake() {
    _animator = Object().GetComponent<engine::Animator>();
}

void EndGamePeopleBehaviour::Start() {
    FirePose();
}

void EndGamePeopleBehaviour::FirePose() {
    engine::Animator* animator = _animator.Get();
    if (!animator) return;
    if (const auto trigger = PoseTrigger(Action)) animator->SetTrigger(*trigger);
}

void EndGameBodyGuardBehaviour::Awake() {
    EndGamePeopleBehaviour::Awake();
    _gridController = engine::SceneObject::FindObjectOfType<game::GridController>();
    // Both scene points take the guard's own height, so the run stays level and LookAt does not
    // tilt the body.
    const float ownY = GetTransform().Position().y;
    EndGamePosition.y = ownY;
    EndGameLookPosition.y = ownY;
    engine::Ref<EndGameBodyGuardBehaviour> self(this);
    ZantraCoroutine::CoroutineController::DoAfterCondition(
        [self] {
            // A guard or grid controller that is gone also ends the wait, which would otherwise
            // poll forever; OnGridsReady checks the controller again.
            const EndGameBodyGuardBehaviour* guard = self.Get();
            if (!guard) return true;
            const game::GridController* grids = guard->_gridController.Get();
            return !grids || grids->IsInitialized();
        },
        [self] {
            if (EndGameBodyGuardBehaviour* guard = self.Get()) guard->OnGridsReady();
        });
}

void EndGameBodyGuardBehaviour::OnGridsReady() {
    game::GridController* grids = _gridController.Get();
    if (!grids) return;
    GridBehaviour* grid = grids->Grids.Find(EndBridgeGridId);
    if (!grid) return;
    _endBridgeGrid = grid;
    if (grid->IsOpen()) {
        Run();
        return;
    }
    // The flag lets only the first GridPrepared start the run; a second one finds it false and
    // returns.
    _waitingForGrid = true;
    grid->GridPrepared().Subscribe(engine::Delegate<>::Wrap(this, [this] {
        if (!_waitingForGrid) return;
        _waitingForGrid = false;
        Run();
    }));
}

void EndGameBodyGuardBehaviour::Run() {
    if (engine::Animator* animator = _animator.Get()) animator->SetTrigger(RunKey);
    engine::Transform& t = GetTransform();
    t.LookAt(EndGamePosition);
    engine::Ref<EndGameBodyGuardBehaviour> self(this);
    engine::Tweens::Move(t, EndGamePosition, EndGameRunDuration)
        .SetEase(engine::Ease::Linear)
        .OnComplete([self] {
            EndGameBodyGuardBehaviour* guard = self.Get();
            if (!guard) return;
            guard->GetTransform().LookAt(guard->EndGameLookPosition);
            guard->FirePose();
        });
}

}  // namespace game
