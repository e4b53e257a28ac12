/*
 * Runs one guide strategy at a time and turns its goal into a position and rotation for the arrow.
 * Initialize starts with the guided sequence and falls back to the endless strategy when the
 * sequence cannot be enabled; the sequence's finished event later makes the same change. Each
 * Update steps the strategy, places the arrow and only then frees strategies that were replaced.
 * That order matters because a strategy can be replaced from inside one of its own calls.
 */
#include "game/screens/guidance/NavigationController.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "game/core/player/PlayerData.h"
#include "game/core/plots/GridBehaviour.h"
#include "game/core/plots/GridController.h"
#include "game/screens/guidance/EndlessNavigation.h"
#include "game/screens/guidance/Navigation3DBehaviour.h"
#include "game/screens/guidance/NavigationTutorialTarget.h"
#include "game/screens/guidance/SequenceNavigation.h"
#include "game/world/avatar/Player.h"

namespace game {

// Both are defined here, where NavigationBase is a complete type; the header only declares it, and
// destroying the unique pointers needs the full definition.
NavigationController::NavigationController() = default;
NavigationController::~NavigationController() = default;

// Unsubscribing comes before Dispose, so nothing raised during the teardown reaches this
// controller. The move leaves _currentNavigation null, which makes a second call harmless.
void NavigationController::RetireCurrentNavigation() {
    if (!_currentNavigation) return;
    _currentNavigation->TutorialFinished.Unsubscribe(this,
                                                     &NavigationController::OnNavigationTutorialCompleted);
    _currentNavigation->Dispose();
    retired_.push_back(std::move(_currentNavigation));
}

void NavigationController::Initialize() {
    _player = engine::SceneObject::FindObjectOfType<game::Player>();
    if (!_player) engine::Log::Warning("NavigationController: there is no avatar in the scene to guide.");
    if (!_gridController) engine::Log::Warning("NavigationController: no plot manager is set.");
    RetireCurrentNavigation();

    auto sequence = std::make_unique<SequenceNavigation>(_player.Get(), _gridController.Get());
    sequence->Begin();
    // Asked before the move, because the base class has no such method and `sequence` is null
    // afterwards.
    const bool canEnable = sequence->CanEnable();
    _currentNavigation = std::move(sequence);
    if (canEnable)
        _currentNavigation->TutorialFinished.Subscribe(this,
                                                       &NavigationController::OnNavigationTutorialCompleted);
    else
        ChangeToEndlessNavigation();
    _enabled = true;
}

// The arrow is switched here directly since Update skips Navigate while guidance is off. After
// turning on, the next Navigate decides whether it stays visible.
void NavigationController::Toggle(bool toggle) {
    _enabled = toggle;
    if (Navigation3DBehaviour* arrow = _navigation3DBehaviour.Get()) arrow->SetActive(toggle);
}

// The old strategy is retired before the progress is cleared, and the clearing is finished before
// Initialize, which at once asks a new sequence whether it can be enabled.
void NavigationController::ResetNavigation() {
    RetireCurrentNavigation();
    PlayerData::Instance().SetCompletedTutorialsV113("");
    if (GridController* grids = _gridController.Get())
        for (const auto& ref : grids->NavigationTutorialTargets)
            if (NavigationTutorialTarget* target = ref.Get()) target->Completed = false;
    Initialize();
}

void NavigationController::ChangeToEndlessNavigation() {
    RetireCurrentNavigation();
    _currentNavigation = std::make_unique<EndlessNavigation>(_navigation3DBehaviour.Get(), _player.Get(),
                                                             _gridController.Get());
    _currentNavigation->Begin();
}

// This runs inside the strategy's own event, so the strategy must outlive the call; retiring moves
// it to retired_ instead of destroying it. A finished sequence is followed by the endless
// strategy, any other by none, and the arrow is then hidden.
void NavigationController::OnNavigationTutorialCompleted() {
    if (!_currentNavigation) return;
    _currentNavigation->TutorialFinished.Unsubscribe(this,
                                                     &NavigationController::OnNavigationTutorialCompleted);
    if (dynamic_cast<SequenceNavigation*>(_currentNavigation.get()))
        ChangeToEndlessNavigation();
    else
        RetireCurrentNavigation();
}

void NavigationController::Update() {
    if (_enabled) {
        if (NavigationBase* navigation = _currentNavigation.get()) navigation->Update();
        Navigate();
    }
    // Done even while guidance is off, so a strategy retired in that state is freed too. It must
    // stay last: earlier in the frame a retired strategy may still be executing.
    retired_.clear();
}

// Retiring only moves the strategy to the list, so the list is emptied here without waiting for
// another Update.
void NavigationController::OnDestroy() {
    RetireCurrentNavigation();
    retired_.clear();
}

void NavigationController::Navigate() {
    NavigationBase* navigation = _currentNavigation.get();
    Navigation3DBehaviour* arrow = _navigation3DBehaviour.Get();
    _canShowNavArrow = navigation && navigation->CanShowNavigationArrow();
    if (arrow && arrow->Object().ActiveSelf() != _canShowNavArrow) arrow->SetActive(_canShowNavArrow);
    if (!_canShowNavArrow) return;

    const Player* player = _player.Get();
    if (!player || !arrow) return;
    const engine::Vector3 p = player->GetTransform().Position();
    // The pointer taken earlier can be compared afterwards because a replaced strategy stays
    // allocated until the end of Update, so its successor cannot have the same address.
    const engine::Vector3 t = navigation->GetTargetPosition();
    // The call may have ended the guided start and replaced the strategy; the zero answer then hides the
    // arrow for this frame.
    if (NavigationBase::IsZero(t) || navigation != _currentNavigation.get()) {
        arrow->SetActive(false);
        return;
    }

    // Heights are ignored. With a threshold of 3, a goal 2 away on both axes is at about 2.83 and
    // gets the arrow above it; one exactly 3 away does not.
    const float horizontal = std::hypot(t.x - p.x, t.z - p.z);
    if (horizontal < _distanceThreshold) {
        const NavigationTutorialTarget* goal = NavigationTutorialTarget::ActiveTutorialTarget();
        const engine::Vector3 offset = goal ? goal->ArrowYOffset : engine::Vector3::Zero();
        arrow->UpdateNavigation(t + offset + engine::Vector3::Up() * _distanceUpwards,
                                engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
        return;
    }

    float dx = t.x - p.x;
    float dz = t.z - p.z;
    const auto& path = navigation->CurrentPath;
    // Entry 0 is the avatar's own cell and entry 1 the next one. With only two cells the next is
    // already the goal, so the arrow aims straight at it, as it does when the next cell has no
    // plot.
    if (path && path->size() >= 3)
        if (const GridController* grids = _gridController.Get())
            if (GridBehaviour* next = grids->GetGridBehaviour((*path)[1])) {
                const engine::Vector3 step = next->GetTransform().Position();
                dx = step.x - p.x;
                dz = step.z - p.z;
            }
    // The vertical part is the goal's height plus one, not a difference of heights, and the turn takes
    // the full angle to it, so the arrow leans off the horizontal direction the nearer the goal is.
    const engine::Vector3 direction{dx, t.y + 1.0f, dz};
    // Normalizing keeps the arrow equally far from the avatar whatever the distance to the goal.
    // For an avatar at the origin, a goal at (10, 0, 0) and a distance of 1, the direction (10, 1,
    // 0) puts the arrow near (1.0, 1.1, 0).
    const engine::Vector3 from =
        engine::Vector3{p.x, t.y, p.z} + engine::Vector3::Up() + direction.Normalized() * _distanceFromPlayer;
    arrow->UpdateNavigation(from, direction);
}

}  // namespace game
