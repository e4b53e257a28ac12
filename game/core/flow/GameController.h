#pragma once

#include <functional>
#include <list>
#include <memory>

#include "engine/core/Event.h"
#include "foundation/helpers/SingletonBehaviour.h"
#include "game/core/economy/EconomyController.h"

namespace game {

// The root controller of the main scene. It owns the economy curves, holds the flags that the plot
// triggers, the journey end, the scooter and the rate-us prompt share, and gates the game's set-up:
// components wait for it with DoAfterInitialized.
class GameController : public ZantraUtils::SingletonBehaviour<GameController> {
  public:
    // Raised by InsufficientFunds(); the currency displays listen.
    static engine::Event<>& InsufficientFundOccured();
    // Raised when IsInitialized changes, with the new value.
    static engine::Event<bool>& Initialized();
    // Raised once, at the end of the game's set-up; a later subscriber waits with DoAfterInitialized.
    static engine::Event<>& GameStarted();
    // Raised by every write of false to IsPlayerInGridTrigger, before the flag is stored.
    static engine::Event<>& OnPlayerExitGridTrigger();
    // Raised by every write of false to IsRateUsTimeOut.
    static engine::Event<>& OnRateUsTimedOut();

    // Made on first use and kept. Its open-plot bonus counts the plots through the provider set below.
    game::EconomyController& EconomyController();
    // The plot manager's count of opened plots, which the capacity bonus reads; until one is set the
    // count is 0 (no bonus).
    void SetOpenedGridCountProvider(game::EconomyController::OpenedGridCountProvider provider);

    bool IsInitialized() const { return _isInitialized; }
    // A value equal to the current one does nothing; otherwise it is stored and Initialized(value) raised.
    void SetIsInitialized(bool value);
    // Runs the action now when the game is initialised; otherwise once Initialized(true) is raised, at
    // its place among that event's handlers (a raise with false keeps it waiting).
    void DoAfterInitialized(std::function<void()> action);

    bool IsPlayerInGridTrigger() const { return _isPlayerInGridTrigger; }
    void SetIsPlayerInGridTrigger(bool value);
    // Writing true changes nothing. Writing false raises OnRateUsTimedOut at once and makes the flag true
    // 3 s of real time later.
    bool IsRateUsTimeOut() const { return _isRateUsTimeOut; }
    void SetIsRateUsTimeOut(bool value);

    // The avatar has reached the finish; the scooter buttons read it.
    bool IsPlayerOnFinish = false;
    // Copy of the remote switch "scooterEnabled", taken when the game initialises.
    bool ScooterEnabled = false;

    void InsufficientFunds();

    void OnDestroy() override;

  protected:
    void OnAwake() override {}

  private:
    struct PendingAction {
        std::function<void()> action;
        engine::Delegate<bool> handler;
    };
    void OnPendingInitialized(PendingAction* pending);

    std::unique_ptr<game::EconomyController> _economyController;
    game::EconomyController::OpenedGridCountProvider _openedGridCount;
    bool _isPlayerInGridTrigger = false;
    bool _isRateUsTimeOut = false;
    bool _isInitialized = false;
    // Actions waiting for Initialized(true), each with its own handler on the event.
    std::list<PendingAction> _pendingActions;
};

}  // namespace game
