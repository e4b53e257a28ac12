#pragma once

#include <memory>
#include <string>

#include "backend/core/ZanGmState.h"
#include "engine/routine/Routine.h"
#include "platform/http/HttpForm.h"

namespace ZantraGM {

class ZanRemoteSettingsProvider;
class ZanGmConfig;
class ZanGmPlayerProperties;
class ZanGmReporting;
class ZanGmPlayerProgress;
class ZanGmLiveTune;

// The process-wide facade of the game-management backend client: the state it keeps (ZanGmState, in the
// lower library), and the client's entry points, which need the rest of the client: the identity
// record, the handshake, the senders and the parts the client builds.
class ZanGm : public ZanGmState {
  public:
    // The one remote-settings provider, made on first use (it then subscribes to Initialized and
    // StatusChanged). Defined with the provider (backend/remote).
    static ZanRemoteSettingsProvider& RemoteSettings();

    // The construction the backend controller runs when it wakes: forgets any earlier answer (player id
    // 0, no parameters, status NotStarted without an event; the listeners of Initialized stay), empties
    // the scheduler's key registry, takes the game settings and builds the player properties and the
    // reporting, the live tuner and the progress tracker, in this order. The facade's state is static; the
    // object itself holds nothing.
    explicit ZanGm(const ZanGmGameSettings& gameSettings);

    // Starts the handshake: nothing when an answer was applied already; stores the identity record;
    // logs an error and stops for game id 0; else waits for a connection (status
    // WaitingToConnectInternet while there is none), then posts the handshake (status Initializing).
    // A null record is logged and ignored.
    static void Initialize(std::shared_ptr<ZanGmConfig> config);
    // Applies answer parameters another package obtained, with the same guards, once connected.
    static void InitializeWithPackageInitializationData(const Parameters& parameters);
    static void SetConfig(std::shared_ptr<ZanGmConfig> config);
    // The identity record, or nullptr before the controller has set it.
    static ZanGmConfig* Config();

    // The server-defined player properties; nullptr before the client is built.
    static ZanGmPlayerProperties* PlayerProperties();
    // The reporting facade (it owns the session reporting); nullptr before the client is built.
    static ZanGmReporting* Reporting();
    // The frame-rate-driven quality tuner; nullptr before the client is built.
    static ZanGmLiveTune* LiveTune();
    // The progress tracker; nullptr before the client is built.
    static ZanGmPlayerProgress* PlayerProgress();

    // A new common form: "clientApiVersion", "secretKey", "gameId". Before an identity record is set it
    // carries an empty key and game id 0.
    static platform::HttpForm CreateRequest();

    // The game's page in the platform's store, its id encoded; and opening it in the browser.
    static std::string StorePageUrl();
    static void OpenStorePage();

    // Posts a player property's new value (enveloped when a payload key exists) in the background;
    // nothing before a handshake answer has been applied. The answer's body is not examined.
    static void SendPlayerProperty(int id, const std::string& value);
    // With remote player data on, asks the backend to delete its copy, and forgets the local copy of it
    // when the backend accepts. Await it in a routine (or start it on the scheduler).
    static engine::Routine SendDeletePlayerDataRequest();
    // Asks the backend's clock (GET of "/getServerTime"), unless a query runs or, without forceFetch,
    // the server time is known already.
    static engine::Routine FetchServerDateTimeAsync(int timeOut, bool forceFetch);

  private:
    // The instance the handshake routine runs on, so that the routine carries this class's name (and
    // the scheduler's generated key "ZanGmInitializeRoutine").
    ZanGm() = default;
    static ZanGm& Self();
    engine::Routine InitializeRoutine();

    static void StartHandshake();
    // Applies the parameters held in ParametersRef(). The whole answer is read and checked first; a
    // malformed one changes nothing and gives false.
    static bool InitializeUsingParameters(bool advertisingIdWillBeUpdated);
    static void OnInitializationFailed();
};

}  // namespace ZantraGM
