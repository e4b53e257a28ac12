#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "backend/core/ZanGmGameSettings.h"
#include "engine/core/Event.h"
#include "engine/json/JsonUtility.h"

namespace ZantraGM {

class ZanRemoteSettingsProvider;

// Where the handshake stands. The values are part of the interface.
enum class InitializationStatus {
    Failed = -1,
    NotStarted = 0,
    Initializing = 1,
    RetryingToSolveConnectionProblems = 2,
    WaitingToConnectInternet = 3,
    Initialized = 5,
};

// The process-wide facade of the game-management backend client. Its state is static: the player id
// the handshake gives, the game settings, the server's copy of the player data, and the initialised
// event with the one-shot waits on it.
class ZanGm {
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

    // The one remote-settings provider, made on first use (it then subscribes to Initialized and
    // StatusChanged). Defined with the provider in the backend library.
    static ZanRemoteSettingsProvider& RemoteSettings();

    // Runs the action at once when a handshake answer has been applied (with the answer's parameters
    // and the current settings); otherwise once, at the next Initialized, after which it is dropped. If
    // no answer is ever applied the action never runs. An empty action is ignored.
    static void DoAfterInitialized(InitializedAction action);
    static void DoAfterInitialized(std::function<void()> action);

  private:
    static Parameters& ParametersRef();
};

}  // namespace ZantraGM
