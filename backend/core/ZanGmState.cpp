/*
 * Holds the handshake's results, its progress and the server clock in a single record behind
 * static methods. Writers store values directly, except that the two status setters also announce
 * a change through their events. Code that depends on the handshake goes through
 * DoAfterInitialized, which either runs the action immediately or keeps a one-shot handler until
 * Initialized is raised. For the clock, SetServerTime records an offset, and ServerTimeNow uses it
 * once the fetch status says Initialized. No method here locks, and several return references into
 * the record.
 */
#include "backend/core/ZanGmState.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"

namespace ZantraGM {
namespace {

// Stands in for the game-management service's address until the application configures the real one.
constexpr std::string_view kDefaultBaseUrl = "https://gm.zantra.example";

struct SharedState {
    std::int64_t playerId = 0;
    ZanGmState::Parameters parameters = ZanGmState::Parameters::object();
    ZanGmGameSettings gameSettings;
    std::string remotePlayerData{ZanGmState::EmptyRemotePlayerData};
    ZanGmState::InitializedEvent initialized;
    InitializationStatus status = InitializationStatus::NotStarted;
    engine::Event<InitializationStatus> statusChanged;
    // The one-shot handlers waiting on `initialized`. Each handler finds itself here to unsubscribe;
    // holding them here rather than in their own captures keeps a wait that never runs from leaking.
    std::vector<std::shared_ptr<ZanGmState::InitializedEvent::Handler>> pendingWaits;

    bool failedOnce = false;
    bool isMaintenance = false;
    bool initializeAutomatically = true;
    std::string baseUrl{kDefaultBaseUrl};
    ServerTimeStatus fetchServerTimeStatus = ServerTimeStatus::NotStarted;
    engine::Event<ServerTimeStatus> fetchServerTimeStatusChanged;
    engine::DateTime serverTime = ZanGmState::MinUtcDateTime();
    engine::TimeSpan serverClientTimeDiff{};
    engine::Event<> sentPlayerPropertyToGameMaster;
    ZantraLog::ZanLog log{"ZanGm", ZantraLog::DebugLevels::Debug};
};

SharedState& State() {
    static engine::ProcessLocal<SharedState> state;
    return *state;
}

}  // namespace

std::int64_t ZanGmState::PlayerId() {
    return State().playerId;
}
void ZanGmState::SetPlayerId(std::int64_t playerId) {
    State().playerId = playerId;
}

ZanGmGameSettings& ZanGmState::GameSettings() {
    return State().gameSettings;
}
// Assigns into the existing record, so a reference obtained earlier from GameSettings sees the new
// values.
void ZanGmState::SetGameSettings(const ZanGmGameSettings& gameSettings) {
    State().gameSettings = gameSettings;
}

const std::string& ZanGmState::RemotePlayerData() {
    return State().remotePlayerData;
}
void ZanGmState::SetRemotePlayerData(std::string remotePlayerData) {
    State().remotePlayerData = std::move(remotePlayerData);
}

// An absent copy may be held as "" and an empty one as "{}", so both are tested. The match is on
// the text: "{}" followed by a newline counts as data.
bool ZanGmState::IsRemotePlayerDataEmpty() {
    const auto& data = State().remotePlayerData;
    return data.empty() || data == EmptyRemotePlayerData;
}

ZanGmState::InitializedEvent& ZanGmState::Initialized() {
    return State().initialized;
}

InitializationStatus ZanGmState::Status() {
    return State().status;
}

// Setting the current value again raises nothing. Otherwise the value is stored first, so handlers
// that read Status() agree with the argument they receive.
void ZanGmState::SetStatus(InitializationStatus status) {
    auto& state = State();
    if (state.status == status) return;
    state.status = status;
    state.statusChanged.Raise(status);
}

engine::Event<InitializationStatus>& ZanGmState::StatusChanged() {
    return State().statusChanged;
}

ZanGmState::Parameters& ZanGmState::ParametersRef() {
    return State().parameters;
}

// Listeners are not told, and a later SetStatus with this same value stays silent too, since it
// finds nothing changed.
void ZanGmState::SetStatusWithoutEvent(InitializationStatus status) {
    State().status = status;
}

// Returns a reference so that callers can both read and set the flag; a write through it raises no
// event.
bool& ZanGmState::FailedOnce() {
    return State().failedOnce;
}

bool ZanGmState::IsMaintenance() {
    return State().isMaintenance;
}
void ZanGmState::SetIsMaintenance(bool isMaintenance) {
    State().isMaintenance = isMaintenance;
}

bool ZanGmState::InitializeAutomatically() {
    return State().initializeAutomatically;
}
void ZanGmState::SetInitializeAutomatically(bool initializeAutomatically) {
    State().initializeAutomatically = initializeAutomatically;
}

const std::string& ZanGmState::ZanGmBaseUrl() {
    return State().baseUrl;
}
void ZanGmState::SetZanGmBaseUrl(std::string baseUrl) {
    State().baseUrl = std::move(baseUrl);
}
std::string ZanGmState::ZanGmTrackerUrl() {
    return State().baseUrl + "/tracker";
}

ServerTimeStatus ZanGmState::FetchServerTimeStatus() {
    return State().fetchServerTimeStatus;
}
void ZanGmState::SetFetchServerTimeStatus(ServerTimeStatus status) {
    auto& state = State();
    if (state.fetchServerTimeStatus == status) return;
    state.fetchServerTimeStatus = status;
    state.fetchServerTimeStatusChanged.Raise(status);
}
engine::Event<ServerTimeStatus>& ZanGmState::FetchServerTimeStatusChanged() {
    return State().fetchServerTimeStatusChanged;
}

// Used while the shared record is being constructed, so it has to stay independent of State().
engine::DateTime ZanGmState::MinUtcDateTime() {
    return engine::DateTime(engine::DateTime::MinTicks, engine::DateTimeKind::Utc);
}
engine::DateTime ZanGmState::ServerTime() {
    return State().serverTime;
}
void ZanGmState::SetServerTime(const engine::DateTime& serverTime) {
    auto& state = State();
    state.serverTime = serverTime;
    // The sign matters, as ServerTimeNow subtracts this. A client 3 s behind the server gives -3
    // s, and subtracting that adds the 3 s back.
    state.serverClientTimeDiff = engine::Time::UtcNow() - serverTime;
}
engine::DateTime ZanGmState::ServerTimeNow() {
    // Until the fetch has succeeded the difference is not meaningful: its initial zero would pass
    // the client's own clock off as server time. Callers get the minimum date instead and can
    // compare against it.
    if (FetchServerTimeStatus() != ServerTimeStatus::Initialized) return MinUtcDateTime();
    return engine::Time::UtcNow() - State().serverClientTimeDiff;
}

engine::Event<>& ZanGmState::SentPlayerPropertyToGameMaster() {
    return State().sentPlayerPropertyToGameMaster;
}

ZantraLog::ZanLog& ZanGmState::Log() {
    return State().log;
}

void ZanGmState::DoAfterInitialized(InitializedAction action) {
    if (!action) return;
    if (IsInitialized()) {
        action(ParametersRef(), GameSettings());
        return;
    }
    // Allocated empty first, because the lambda that fills it needs a pointer to this very handler
    // in order to unsubscribe it.
    auto handler = std::make_shared<InitializedEvent::Handler>();
    std::weak_ptr<InitializedEvent::Handler> self = handler;
    *handler = InitializedEvent::Handler::Wrap(
        [self, action = std::move(action)](const Parameters& parameters, const ZanGmGameSettings& settings) {
            // The lock gives a strong reference for the cleanup, so erasing the list's entry does
            // not destroy the handler while it is still being used here.
            if (const auto me = self.lock()) {
                auto& state = State();
                state.initialized.Unsubscribe(*me);
                std::erase(state.pendingWaits, me);
            }
            action(parameters, settings);
        });
    // Stored before subscribing, so the handler already has an owner when the event can first call
    // it.
    State().pendingWaits.push_back(handler);
    State().initialized.Subscribe(*handler);
}

void ZanGmState::DoAfterInitialized(std::function<void()> action) {
    // Has to be checked here as well: wrapped in the lambda, an empty function would look like a
    // real action to the other overload and throw std::bad_function_call when run.
    if (!action) return;
    DoAfterInitialized(
        [action = std::move(action)](const Parameters&, const ZanGmGameSettings&) { action(); });
}

}  // namespace ZantraGM
