#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "backend/core/ZanGmGameSettings.h"
#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "engine/json/JsonUtility.h"
#include "foundation/log/ZanLog.h"

namespace ZantraGM {

// Where the handshake stands. The values are part of the interface.
enum class InitializationStatus {
    Failed = -1,
    NotStarted = 0,
    Initializing = 1,
    RetryingToSolveConnectionProblems = 2,
    WaitingToConnectInternet = 3,
    Initialized = 5,
};

// Where the server-time query stands. The values are part of the interface.
enum class ServerTimeStatus {
    Failed = -1,
    NotStarted = 0,
    Initializing = 1,
    Initialized = 5,
};

// The state of the game-management backend client's facade, all static: the player id the handshake
// gives, the game settings, the server's copy of the player data, and the initialised event with the
// one-shot waits on it. The facade itself, ZanGm (backend/client), adds what needs the rest of the client
// (the identity record, the handshake, the senders); the statistics store, below the client, reads the
// state here.
class ZanGmState {
  public:
    // The handshake answer's parameters: a JSON object from text to value.
    using Parameters = engine::Json;
    using InitializedEvent = engine::Event<const Parameters&, const ZanGmGameSettings&>;
    using InitializedAction = std::function<void(const Parameters&, const ZanGmGameSettings&)>;

    // What RemotePlayerData holds while the server's copy is empty or not known.
    static constexpr std::string_view EmptyRemotePlayerData = "{}";

    // The backend's player id; 0 until a handshake answer is applied. Applying an answer sets it first,
    // before anything else of the answer, so that waits made while Initialized is raised run at once.
    static std::int64_t PlayerId();
    static void SetPlayerId(std::int64_t playerId);
    static bool IsInitialized() { return PlayerId() != 0; }

    // The current game settings: the controller's record until the first applied answer, the server's
    // overlay after it. Never absent: before the backend client is made it is an empty record.
    static ZanGmGameSettings& GameSettings();
    static void SetGameSettings(const ZanGmGameSettings& gameSettings);

    // The server's copy of the player's synced stats, one JSON object text; starts as "{}". An absent
    // copy is held as the empty text.
    static const std::string& RemotePlayerData();
    static void SetRemotePlayerData(std::string remotePlayerData);
    // True when RemotePlayerData is "{}" or empty.
    static bool IsRemotePlayerDataEmpty();

    // Raised once per applied handshake answer, with the answer's parameters and the overlaid settings.
    static InitializedEvent& Initialized();

    // The handshake's state; NotStarted at first. Setting a different value stores it and raises
    // StatusChanged with it; setting the current value does nothing.
    static InitializationStatus Status();
    static void SetStatus(InitializationStatus status);
    static engine::Event<InitializationStatus>& StatusChanged();

    // Runs the action at once when a handshake answer has been applied (with the answer's parameters
    // and the current settings); otherwise once, at the next Initialized, after which it is dropped. If
    // no answer is ever applied the action never runs. An empty action is ignored.
    static void DoAfterInitialized(InitializedAction action);
    static void DoAfterInitialized(std::function<void()> action);

    // Seconds of real time between a failed handshake and the next attempt.
    static constexpr int RetryIntervalInSeconds = 10;
    // The platform number sent on platforms other than iOS and Android.
    static constexpr int SimulatePlatform = 0;
    // Answer keys.
    static constexpr std::string_view MaintenanceKey = "isMaintenance";
    static constexpr std::string_view GameSettingsKey = "gameSettings";
    static constexpr std::string_view ServerTimeKey = "serverTime";
    static constexpr std::string_view PlayerDataKey = "remotePlayerData";
    static constexpr std::string_view PlayerDataContentKey = "data";
    static constexpr std::string_view PlayerDataDiffCountKey = "remotePlayerDataDiffCount";
    static constexpr std::string_view PlayerDataIsDirtyKey = "gmPlayerDataIsDirty";

    // The handshake's maintenance flag.
    static bool IsMaintenance();
    static void SetIsMaintenance(bool isMaintenance);
    // Copied from the backend controller: a retry restarts the handshake (true) or re-applies the
    // parameters another package handed in (false).
    static bool InitializeAutomatically();
    static void SetInitializeAutomatically(bool initializeAutomatically);

    // The backend's base address, an HTTPS endpoint; a setting, so that the application (or a test
    // against a local server) can point the client elsewhere. A process reset brings the default back.
    static const std::string& ZanGmBaseUrl();
    static void SetZanGmBaseUrl(std::string baseUrl);
    // ZanGmBaseUrl + "/tracker": every form is posted to this address plus a path.
    static std::string ZanGmTrackerUrl();

    // The server-time query's state; NotStarted at first. A change raises FetchServerTimeStatusChanged.
    static ServerTimeStatus FetchServerTimeStatus();
    static void SetFetchServerTimeStatus(ServerTimeStatus status);
    static engine::Event<ServerTimeStatus>& FetchServerTimeStatusChanged();
    // Tick 0, UTC: the value that stands for no server time.
    static engine::DateTime MinUtcDateTime();
    // The last server time, as set. Setting it also keeps the device clock's lead over the server.
    static engine::DateTime ServerTime();
    static void SetServerTime(const engine::DateTime& serverTime);
    // The device's UTC time corrected by that lead while FetchServerTimeStatus is Initialized, else
    // MinUtcDateTime.
    static engine::DateTime ServerTimeNow();

    // Raised when a player property's new value has been posted successfully.
    static engine::Event<>& SentPlayerPropertyToGameMaster();

    // "ZanGm" at Debug.
    static ZantraLog::ZanLog& Log();

  protected:
    ZanGmState() = default;

    // The handshake's answer parameters as last received, and whether a handshake has failed since the
    // controller woke; the client's handshake keeps them.
    static Parameters& ParametersRef();
    static bool& FailedOnce();
    static void SetStatusWithoutEvent(InitializationStatus status);
};

}  // namespace ZantraGM
