#include "game/core/flow/GameController.h"

#include <utility>

#include "engine/core/ProcessState.h"
#include "foundation/scheduling/CoroutineController.h"

namespace game {

namespace {

struct GameControllerEvents {
    engine::Event<> insufficientFundOccured;
    engine::Event<bool> initialized;
    engine::Event<> gameStarted;
    engine::Event<> onPlayerExitGridTrigger;
    engine::Event<> onRateUsTimedOut;
};

GameControllerEvents& Events() {
    static engine::ProcessLocal<GameControllerEvents> events;
    return *events;
}

// How long the rate-us prompt stays timed out, in seconds of real time.
constexpr float kRateUsTimeOut = 3.0f;

}  // namespace

engine::Event<>& GameController::InsufficientFundOccured() {
    return Events().insufficientFundOccured;
}
engine::Event<bool>& GameController::Initialized() {
    return Events().initialized;
}
engine::Event<>& GameController::GameStarted() {
    return Events().gameStarted;
}
engine::Event<>& GameController::OnPlayerExitGridTrigger() {
    return Events().onPlayerExitGridTrigger;
}
engine::Event<>& GameController::OnRateUsTimedOut() {
    return Events().onRateUsTimedOut;
}

game::EconomyController& GameController::EconomyController() {
    if (!_economyController) {
        // Asks through this controller, so that a provider set after the first use still counts.
        _economyController = std::make_unique<game::EconomyController>(
            [this] { return _openedGridCount ? _openedGridCount() : 0; });
    }
    return *_economyController;
}

void GameController::SetOpenedGridCountProvider(game::EconomyController::OpenedGridCountProvider provider) {
    _openedGridCount = std::move(provider);
}

void GameController::SetIsInitialized(bool value) {
    if (value == _isInitialized) return;
    _isInitialized = value;
    Initialized().Raise(value);
}

void GameController::DoAfterInitialized(std::function<void()> action) {
    if (_isInitialized) {
        action();
        return;
    }
    PendingAction& pending = _pendingActions.emplace_back();
    pending.action = std::move(action);
    pending.handler =
        engine::Delegate<bool>::Wrap(this, [this, p = &pending](bool) { OnPendingInitialized(p); });
    Initialized().Subscribe(pending.handler);
}

void GameController::OnPendingInitialized(PendingAction* pending) {
    if (!_isInitialized) return;
    Initialized().Unsubscribe(pending->handler);
    std::function<void()> action = std::move(pending->action);
    _pendingActions.remove_if([pending](const PendingAction& p) { return &p == pending; });
    action();
}

void GameController::SetIsPlayerInGridTrigger(bool value) {
    if (!value) OnPlayerExitGridTrigger().Raise();
    _isPlayerInGridTrigger = value;
}

void GameController::SetIsRateUsTimeOut(bool value) {
    if (value) return;
    engine::Ref<GameController> self(this);
    ZantraCoroutine::CoroutineController::DoAfterGivenTime(kRateUsTimeOut, [self] {
        if (GameController* controller = self.Get()) controller->_isRateUsTimeOut = true;
    });
    OnRateUsTimedOut().Raise();
}

void GameController::InsufficientFunds() {
    InsufficientFundOccured().Raise();
}

void GameController::OnDestroy() {
    for (const PendingAction& pending : _pendingActions) Initialized().Unsubscribe(pending.handler);
    _pendingActions.clear();
}

}  // namespace game
