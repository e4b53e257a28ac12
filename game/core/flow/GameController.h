#pragma once

#include <functional>
#include <list>
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "foundation/collections/SerializableDictionary.h"
#include "foundation/helpers/SingletonBehaviour.h"
#include "game/core/assets/GameLanguage.h"
#include "game/core/assets/Nationality.h"
#include "game/core/economy/EconomyController.h"
#include "game/core/workers/RegionalWorkerController.h"

namespace engine {
class SceneObject;
class VirtualCamera;
}  // namespace engine

namespace game {

class CrossfadeBehaviour;
class FinishController;
class GridBehaviour;
class GridController;
class Player;

// Old plot id -> new plot id (-1: the plot is gone), for the saved opened plots of an older build.
class ChangedGridIDsForNewUpdate
    : public ZantraUtils::SerializableDictionary::SerializableDictionary<int, int> {};
// Old plot id -> new plot id, for the saved rewarded plots of an older build.
class ChangedRewardedGridIDsForNewUpdate
    : public ZantraUtils::SerializableDictionary::SerializableDictionary<int, int> {};

// The root controller of the main scene. Its first use binds the player model to the statistics store,
// migrates saved plot ids, places the avatar, opens the loading panel and merges the plot prices; once the
// backend's gate is open it starts every game part in a fixed order, loads the level object under the
// crossfade and announces the running game. It then follows the opened plots (player level, level
// events, progress steps, store-review prompt), switches the cameras and, on pause or quit, writes the
// session's values. Components wait for it with DoAfterInitialized.
class GameController : public ZantraUtils::SingletonBehaviour<GameController> {
  public:
    // Raised by InsufficientFunds(); the currency displays listen.
    static engine::Event<>& InsufficientFundOccured();
    // Raised when IsInitialized changes, with the new value.
    static engine::Event<bool>& Initialized();
    // Raised once, at the end of the game's set-up; a later subscriber waits with DoAfterInitialized.
    static engine::Event<>& GameStarted();
    // Raised when the end-zone camera gives way to the player camera again.
    static engine::Event<>& OnPlayerCamEnabled();
    // Raised by every write of false to IsPlayerInGridTrigger, before the flag is stored.
    static engine::Event<>& OnPlayerExitGridTrigger();
    // Raised by every write of false to IsRateUsTimeOut.
    static engine::Event<>& OnRateUsTimedOut();

    // Scene data.
    engine::Ref<game::GridController> GridController;
    WorkersControllers RegionalWorkerControllers;
    engine::Ref<game::FinishController> FinishController;
    engine::Ref<game::CrossfadeBehaviour> CrossfadeBehaviour;
    void SetPlayerCam(engine::VirtualCamera* camera);
    void SetEndGameCam(engine::VirtualCamera* camera);
    void SetConfettiCam(engine::SceneObject* camera);
    void SetWater(engine::SceneObject* water);
    ChangedGridIDsForNewUpdate& ChangedGridIdsForNewUpdate() { return _changedGridIDsForNewUpdate; }
    ChangedRewardedGridIDsForNewUpdate& ChangedRewardedGridIdsForNewUpdate() {
        return _changedRewardedGridIDsForNewUpdate;
    }
    NationalityIndexMap& NationalityIndexMapTable() { return _language.NationalityIndexMapTable(); }

    // The avatar, looked up again (inactive objects included) when none is cached or it was destroyed.
    game::Player* Player();
    // Made on first use and kept. Its open-plot bonus counts the plots through the provider set below.
    game::EconomyController& EconomyController();
    // The plot manager's count of opened plots, which the capacity bonus reads; until one is set the
    // count is 0 (no bonus).
    void SetOpenedGridCountProvider(game::EconomyController::OpenedGridCountProvider provider);
    // The backend client's first-session flag.
    bool IsFirstSession() const;
    bool PlayerCamEnabled() const;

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

    // The chosen country; setting it also sets the localisation package's language.
    game::Nationality Nationality() const { return _language.CurrentNationality(); }
    void SetNationality(game::Nationality nationality) { _language.SetNationality(nationality); }

    // The avatar has reached the finish; the scooter buttons read it.
    bool IsPlayerOnFinish = false;
    // Copy of the remote switch "scooterEnabled", taken when the game initialises.
    bool ScooterEnabled = false;

    // Starts every game part in order; runs once the backend's gate is open.
    void InitializeGame();
    // Loads the level object under the crossfade; the screen clears once the plots are set up.
    void LoadMiniGame();
    void OnGameStarted();
    void OnGridOpened(GridBehaviour* grid);
    void OnGameEnded(bool success);

    void InsufficientFunds();
    // True: the end-zone camera; false: the player camera again.
    void ToggleSpaceCam(bool toggle);
    // The player camera follows and looks at the avatar, or neither.
    void SetPlayerFollowCamValues(bool toggle);
    void ToggleConfettiCam(bool isActive);
    void InitializeRegionalWorkerControllers();
    void ResetRegionalWorkerControllers();
    // One entry of the saved opened plots is the scooter's plot, 5449.
    bool IsOpenedLandIncludesScooterLand() const;

    // On a plot the avatar goes to its saved position, else onto its start plot.
    void CheckPlayerPosition();
    // The saved opened plots through the migration table: mapped ids replaced, ids mapped to -1 dropped.
    void ChangeOldOpenedGridIDs();
    // The saved rewarded plots through their migration table, each with one advert to go; ids neither
    // mapped nor plots of the scene are dropped. The initials get the same text.
    void ChangeOldRewardedGridIds();
    // The quit time, meters, avatar position and remaining plot prices, saved at once.
    void HandleValuesOnQuit();

    void OnApplicationPause(bool pauseStatus) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

  protected:
    void OnAwake() override;

  private:
    struct PendingAction {
        std::function<void()> action;
        engine::Delegate<bool> handler;
    };
    void OnPendingInitialized(PendingAction* pending);
    void BindPlayerStats();
    void PlaceWater();
    void ApplyGridColors();
    void CheckScooterLand();
    void PlayFirstTutorial();

    std::unique_ptr<game::EconomyController> _economyController;
    game::EconomyController::OpenedGridCountProvider _openedGridCount;
    engine::Ref<engine::VirtualCamera> _playerCam;
    engine::Ref<engine::VirtualCamera> _endGameCam;
    engine::Ref<engine::SceneObject> _confettiCam;
    ChangedGridIDsForNewUpdate _changedGridIDsForNewUpdate;
    ChangedRewardedGridIDsForNewUpdate _changedRewardedGridIDsForNewUpdate;
    bool _isPlayerInGridTrigger = false;
    bool _isRateUsTimeOut = false;
    engine::Ref<game::Player> _player;
    engine::Ref<engine::SceneObject> _water;
    bool _isInitialized = false;
    GameLanguage _language;
    // Actions waiting for Initialized(true), each with its own handler on the event.
    std::list<PendingAction> _pendingActions;
};

}  // namespace game
