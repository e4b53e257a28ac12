#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "backend/client/ZanGm.h"
#include "backend/identity/GameSettings.h"
#include "backend/remote/RemoteBool.h"
#include "engine/core/Event.h"
#include "foundation/helpers/SingletonBehaviour.h"
#include "foundation/log/ZanLog.h"

namespace ZantraGM {

// The backend client's scene controller. It sits in the boot scene and survives every scene change.
// Waking, it wires the client together and builds the facade (ZanGm); on its first frame it builds the
// identity record and starts the handshake. It turns the handshake's outcome into the start-up gate the
// rest of the game waits for (Initialized and DoAfterInitialized), or into UpdateRequired when the
// server asks for a newer client, and it relays the application's pause, focus and quit.
//
// With remote player data on (the component setting) the gate waits for the handshake; with it off it
// waits for the remote-settings provider, which also gives up waiting when there is no connection, so
// the game can start offline.
//
// Server certificates: the HTTP client verifies every peer's certificate chain and host name itself and
// rejects any failure; nothing here replaces or loosens that check.
class ZanGmControllerBase : public ZantraUtils::SingletonBehaviour<ZanGmControllerBase> {
  public:
    using Action = std::function<void()>;

    ZanGmControllerBase();
    ~ZanGmControllerBase() override;

    // Scene data: the backend's game id (0: none set), the key sent until the handshake gives a token,
    // and the component settings.
    void SetGameId(int gameId) { _gameId = gameId; }
    int GameId() const { return _gameId; }
    void SetSecretKey(std::string secretKey) { _secretKey = std::move(secretKey); }
    void SetGameSettings(const ::ZantraGM::GameSettings& gameSettings) { _gameSettings = gameSettings; }
    const ::ZantraGM::GameSettings& GetGameSettings() const { return _gameSettings; }

    // The start-up gate opened.
    static engine::Event<>& Initialized();
    // The server's minimum client version is above this client's; the gate stays shut.
    static engine::Event<>& UpdateRequired();
    // (paused) the application paused or resumed.
    static engine::Event<bool>& PauseStateChanged();
    // (hasFocus) the application gained or lost focus.
    static engine::Event<bool>& FocusStateChanged();
    static engine::Event<>& ApplicationQuit();
    // The handshake waits for a connection or has just failed (only with remote player data on).
    static engine::Event<>& BadConnectionOnInitialize();
    // (width, height) quality tuning moved the resolution away from the initial one.
    static engine::Event<int, int>& ResolutionChanged();
    // A session upload's answer reported maintenance, or that the server's copy of the player data
    // takes over.
    static engine::Event<>& ForcePlayerToCloseGame();

    static bool IsInitialized();
    // A different value is stored and raises Initialized; the same value does nothing.
    static void SetIsInitialized(bool value);
    // Runs the action at once (inside the call) when the gate is open, else once when it opens.
    static void DoAfterInitialized(Action action);

    // None while no handshake answer has been applied; else whether the server's minimum client
    // version is above this client's (equal versions pass).
    std::optional<bool> IsUpdateRequired() const;
    // Asks for the tracking authorisation when the remote switch says so, then raises UpdateRequired
    // and returns false when an update is required; true otherwise.
    bool TryAuthorizeClient();
    // The first frame: builds the identity record, registers the gate and starts the handshake.
    void Initialize();

    // Debug options: force a custom build number ("IsCustomBuildNumberUsageForced", stored 1 or 0) and
    // its value ("CustomBuildNumber"). Nothing else reads them; the update gate ignores them.
    static bool IsCustomBuildNumberUsageForced();
    static void SetIsCustomBuildNumberUsageForced(bool value);
    static float CustomBuildNumber();
    static void SetCustomBuildNumber(float value);

    // The resolution for a quality level from 1 to 10: (level + 8) / 18 of the initial size in single
    // precision, each side rounded half to even. Quality 10 keeps the initial size.
    static std::pair<int, int> ResolutionForQuality(int qualitySetting, int initialWidth, int initialHeight);

    // True until one fixed-step length of real time has passed since waking.
    bool IsFirstFrame() const { return _firstFrame; }
    RemoteBool& IdfaAuthenticationOnInitialize() { return _idfaAuthenticationOnInitialize; }
    const ZantraLog::ZanLog& Log() const { return Log_; }

    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool pauseStatus) override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;

  protected:
    void OnAwake() override;
    // Renders at the resolution the live tuner's level asks for, scaled from the display's size when
    // tuning began; a level outside 1 to 10 is logged and changes nothing.
    virtual void OnQualitySettingsApplied(int qualitySetting);

  private:
    void OnZanGmStatusChanged(InitializationStatus status);
    void OnPlayerDataIsDirty();
    void OnMaintenanceActivated();
    // The gate itself, once its road has come to its end.
    void OpenGate();

    int _gameId = 0;
    std::string _secretKey;
    ::ZantraGM::GameSettings _gameSettings;

    bool _firstFrame = true;
    RemoteBool _idfaAuthenticationOnInitialize{"idfaAuthenticationOnInitialize", true};
    ZantraLog::ZanLog Log_{"ZanGmControllerBase", ZantraLog::DebugLevels::Debug};

    std::unique_ptr<ZanGm> client_;
    engine::Delegate<int> qualityHandler_;
    bool awoken_ = false;
};

}  // namespace ZantraGM
