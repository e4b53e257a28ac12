/*
 * Counts the time since the energy or calorie meters last changed and, once that passes a
 * configured limit, works out a goal for the guide arrow. Begin connects the events that restart
 * the count and Dispose disconnects them. The owner calls Update first each frame and asks for
 * GetTargetPosition only while the arrow may show. That call keeps one target plot until it opens
 * and returns either the plot or a source spot, updating CurrentPath on the way unless a delayed
 * change of spot is pending.
 */
#include "game/screens/guidance/EndlessNavigation.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "foundation/scheduling/CoroutineController.h"
#include "game/core/config/GameConfig.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/plots/GridBehaviour.h"
#include "game/core/plots/GridController.h"
#include "game/screens/guidance/Navigation3DBehaviour.h"

namespace game {

using ZantraCoroutine::CoroutineController;

EndlessNavigation::EndlessNavigation(Navigation3DBehaviour* navigation3DBehaviour, Player* player,
                                     GridController* gridController)
    : NavigationBase(player, gridController), _navigation3DBehaviour(navigation3DBehaviour) {}

EndlessNavigation::~EndlessNavigation() {
    Dispose();
}

// The switch is read here as well as in Update, so turning it off hides the arrow without waiting
// for the next step.
bool EndlessNavigation::CanShowNavigationArrow() const {
    return _canShowNavigationArrow && GameConfig::Instance().EndlessNavigationTutorialEnabled.Value();
}

void EndlessNavigation::Begin() {
    if (subscribed_) return;
    subscribed_ = true;
    GridController::GridOpened().Subscribe(this, &EndlessNavigation::OnGridOpened);
    // The instance is remembered so that Dispose unsubscribes from the same object that was
    // subscribed to here.
    meters_ = CalorieController::Instance();
    if (CalorieController* meters = meters_.Get()) {
        meters->CalorieChanged().Subscribe(this, &EndlessNavigation::OnCalorieChanged);
        meters->EnergyChanged().Subscribe(this, &EndlessNavigation::OnEnergyChanged);
    }
}

// Runs both when the owner retires the strategy and again from the destructor; subscribed_ turns
// the second call into a no-op.
void EndlessNavigation::Dispose() {
    if (!subscribed_) return;
    subscribed_ = false;
    GridController::GridOpened().Unsubscribe(this, &EndlessNavigation::OnGridOpened);
    if (CalorieController* meters = meters_.Get()) {
        meters->CalorieChanged().Unsubscribe(this, &EndlessNavigation::OnCalorieChanged);
        meters->EnergyChanged().Unsubscribe(this, &EndlessNavigation::OnEnergyChanged);
    }
    meters_ = nullptr;
    // The hold-back belongs to this strategy.
    if (!_canChangeSource) CoroutineController::StopCoroutine(RoutineKey);
}

void EndlessNavigation::RestartIdleTimer() {
    _endlessNavigationTimer = 0.0f;
    _canShowNavigationArrow = false;
}

void EndlessNavigation::OnCalorieChanged(float /*previous*/) {
    RestartIdleTimer();
}
void EndlessNavigation::OnEnergyChanged(float /*previous*/) {
    RestartIdleTimer();
}

// The kind lists are rebuilt because the set of active markers may differ once a plot is open. The
// null test matters: with no target yet, a null grid would otherwise equal it and restart the
// timer.
void EndlessNavigation::OnGridOpened(GridBehaviour* grid) {
    LoadTutorialSources();
    if (grid && grid == _currentTargetGrid.Get()) RestartIdleTimer();
}

void EndlessNavigation::Update() {
    GameConfig& config = GameConfig::Instance();
    if (!config.EndlessNavigationTutorialEnabled.Value()) {
        _canShowNavigationArrow = false;
        return;
    }
    // The limit is tested before the frame time is added, so the arrow appears one step after the
    // limit is passed. With a limit of 1 s and frames of 0.4 s, the third step brings the timer to
    // 1.2 and the fourth shows the arrow.
    if (_endlessNavigationTimer > config.EndlessNavigationTutorialInitialize.Value()) {
        _canShowNavigationArrow = true;
        return;
    }
    _endlessNavigationTimer += engine::Time::DeltaTime();
    _canShowNavigationArrow = false;
}

// An empty value differs from every kind, so after a reset the next source counts as a change and
// is shown without the delay.
bool EndlessNavigation::ChangeCurrentSourceType(std::optional<TutorialSourceType> type) {
    const bool changed = type != _currentSourceType;
    _currentSourceType = type;
    return changed;
}

GridBehaviour* EndlessNavigation::GetCheapestGrid() const {
    GridController* grids = _gridController.Get();
    if (!grids) return nullptr;
    const int opened = grids->GetOpenedGridCount();
    GridBehaviour* cheapest = nullptr;
    for (const auto& [id, ref] : grids->Grids.Entries()) {
        GridBehaviour* grid = ref.Get();
        if (!grid) continue;
        const engine::SceneObject* canvas = grid->Canvas.Get();
        // A plot is skipped when its canvas is hidden, when it is a rewarded one, or when it
        // requires more opened plots than there are now.
        if (!canvas || !canvas->ActiveInHierarchy() || grid->IsRewardedGrid ||
            grid->PreRequiredGridAmount > opened)
            continue;
        if (!cheapest || grid->RequiredMoney < cheapest->RequiredMoney) cheapest = grid;
    }
    return cheapest;
}

// Ends a pending delay together with its flag; a routine left running would later overwrite
// _targetPos with an outdated spot.
void EndlessNavigation::FreeSource() {
    _canChangeSource = true;
    if (CoroutineController::IsCoroutineRunning(RoutineKey)) CoroutineController::StopCoroutine(RoutineKey);
}

engine::Vector3 EndlessNavigation::GetTargetPosition() {
    GridBehaviour* grid = _currentTargetGrid.Get();
    // The target is replaced only when it is gone or open, so a cheaper plot that turns up later
    // does not pull the arrow away.
    if (!grid || grid->IsOpen()) {
        ChangeCurrentSourceType(std::nullopt);
        grid = GetCheapestGrid();
        _currentTargetGrid = grid;
        if (!grid) return engine::Vector3::Zero();
        // The old route led to the previous plot; dropping its start and goal too keeps UpdatePath
        // from treating it as current.
        CurrentPath.reset();
        ForgetPathStart();
    }

    const float price = grid->RequiredMoney;
    if (CanPayOrIsHalfFull(price)) {
        // The route ends at the plot's cell, while the returned position is that of its canvas, if
        // it has one.
        UpdatePath(CellOf(*grid));
        ChangeCurrentSourceType(std::nullopt);
        FreeSource();
        const engine::SceneObject* canvas = grid->Canvas.Get();
        return canvas ? canvas->GetTransform().Position() : grid->GetTransform().Position();
    }

    const TutorialSourceType type = ChooseSourceType(price);
    if (type == TutorialSourceType::EnergyCapacitySource) {
        ChangeCurrentSourceType(type);
        FreeSource();
        const engine::Vector3 spot = GetEnergyCapacityTarget();
        UpdatePath(spot);
        return spot;
    }

    const engine::Vector3 spot = GetSourceTarget(type);
    // Refreshed on every call, also during the delay, because the routine copies it into
    // _targetPos when it fires.
    _lastPos = spot;
    const bool kindChanged = ChangeCurrentSourceType(type);
    // The limit is a squared length, so moves under 0.00001 units count as the same spot. A
    // running routine is not started again, otherwise the delay would never run out while the spot
    // keeps changing.
    if (!kindChanged && (spot - _targetPos).SqrMagnitude() >= 1e-10f &&
        !CoroutineController::IsCoroutineRunning(RoutineKey)) {
        _canChangeSource = false;
        std::weak_ptr<EndlessNavigation*> self = self_;
        CoroutineController::DoAfterGivenTime(
            GameConfig::Instance().EndlessNavigationTutorialChangeDelay.Value(),
            [self] {
                if (auto alive = self.lock()) {
                    EndlessNavigation& strategy = **alive;
                    strategy._canChangeSource = true;
                    strategy._targetPos = strategy._lastPos;
                }
            },
            std::string(RoutineKey), false, false);
    }
    // While the delay runs, the old spot is returned and the route is left as it was.
    if (!_canChangeSource) return _targetPos;
    UpdatePath(spot);
    _targetPos = spot;
    return spot;
}

}  // namespace game
