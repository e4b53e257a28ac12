/*
 * Keeps the backend client's shared state in one record and exposes it through static accessors,
 * so callers need no instance. Plain setters store a value and return, while SetStatus and
 * SetFetchServerTimeStatus also raise an event when the value changes. A non-zero player id is
 * what counts as initialised: DoAfterInitialized then runs its action at once, and otherwise parks
 * it until Initialized is raised. Server time is held as an offset from the client clock, stored
 * by SetServerTime and applied by ServerTimeNow. The methods take no lock of their own.
 */
#include "backend/core/ZanGm.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"

namespace ZantraGM {
namespace {

// Stands in for the game-management service's address until the application configures the real one.
constexpr std::string_view kDefaultBaseUrl = "https://gm.zantra.example";

struct ZanGmState {
    std::int64_t playerId = 0;
    ZanGm::Parameters parameters = ZanGm::Parameters::object();
    ZanGmGameSettings gameSettings;
    std::string remotePlayerData{ZanGm::EmptyRemotePlayerData};
    ZanGm::InitializedEvent initialized;
    InitializationStatus status = InitializationStatus::NotStarted;
    engine::Event<InitializationStatus> statusChanged;
    // The one-shot handlers waiting on `initialized`. Each handler finds itself here to unsubscribe;
    // holding them here rather than in their own captures keeps a wait that never runs from leaking.
    std::vector<std::shared_ptr<ZanGm::InitializedEvent::Handler>> pendingWaits;

    bool failedOnce = false;
    bool isMaintenance = false;
    bool initializeAutomatically = true;
    std::string baseUrl{kDefaultBaseUrl};
    ServerTimeStatus fetchServerTimeStatus = ServerTimeStatus::NotStarted;
    engine::Event<ServerTimeStatus> fetchServerTimeStatusChanged;
    engine::DateTime serverTime = ZanGm::MinUtcDateTime();
    engine::TimeSpan serverClientTimeDiff{};
    engine::Event<> sentPlayerPropertyToGameMaster;
    ZantraLog::ZanLog log{"ZanGm", ZantraLog::DebugLevels::Debug};
};

ZanGmState& State() {
    static engine::ProcessLocal<ZanGmState> state;
    return *state;
}

}  // namespace

std::int64_t ZanGm::PlayerId() {
    return State().playerId;
}
// Flips IsInitialized without raising anything: waits already parked still need Initialized to be
// raised, while a DoAfterInitialized call made after this runs at once. Setting 0 makes later
// calls wait again.
void ZanGm::SetPlayerId(std::int64_t playerId) {
    State().playerId = playerId;
}

ZanGmGameSettings& ZanGm::GameSettings() {
    return State().gameSettings;
}
void ZanGm::SetGameSettings(const ZanGmGameSettings& gameSettings) {
    State().gameSettings = gameSettings;
}

const std::string& ZanGm::RemotePlayerData() {
    return State().remotePlayerData;
}
void ZanGm::SetRemotePlayerData(std::string remotePlayerData) {
    State().remotePlayerData = std::move(remotePlayerData);
}

// Compares the exact text, not parsed JSON, so "{ }" with a space inside counts as data.
bool ZanGm::IsRemotePlayerDataEmpty() {
    const auto& data = State().remotePlayerData;
    return data.empty() || data == EmptyRemotePlayerData;
}

ZanGm::InitializedEvent& ZanGm::Initialized() {
    return State().initialized;
}

InitializationStatus ZanGm::Status() {
    return State().status;
}

// The new value is stored before the event goes out, so a handler that calls Status() sees it, and
// a handler that sets the same value again stops at the equality check instead of recursing.
void ZanGm::SetStatus(InitializationStatus status) {
    auto& state = State();
    if (state.status == status) return;
    state.status = status;
    state.statusChanged.Raise(status);
}

engine::Event<InitializationStatus>& ZanGm::StatusChanged() {
    return State().statusChanged;
}

ZanGm::Parameters& ZanGm::ParametersRef() {
    return State().parameters;
}

void ZanGm::SetStatusWithoutEvent(InitializationStatus status) {
    State().status = status;
}

bool& ZanGm::FailedOnce() {
    return State().failedOnce;
}

bool ZanGm::IsMaintenance() {
    return State().isMaintenance;
}
void ZanGm::SetIsMaintenance(bool isMaintenance) {
    State().isMaintenance = isMaintenance;
}

bool ZanGm::InitializeAutomatically() {
    return State().initializeAutomatically;
}
void ZanGm::SetInitializeAutomatically(bool initializeAutomatically) {
    State().initializeAutomatically = initializeAutomatically;
}

const std::string& ZanGm::ZanGmBaseUrl() {
    return State().baseUrl;
}
void ZanGm::SetZanGmBaseUrl(std::string baseUrl) {
    State().baseUrl = std::move(baseUrl);
}
// Plain concatenation: a base that ends in a slash gives two slashes before "tracker".
std::string ZanGm::ZanGmTrackerUrl() {
    return State().baseUrl + "/tracker";
}

ServerTimeStatus ZanGm::FetchServerTimeStatus() {
    return State().fetchServerTimeStatus;
}
void ZanGm::SetFetchServerTimeStatus(ServerTimeStatus status) {
    auto& state = State();
    if (state.fetchServerTimeStatus == status) return;
    state.fetchServerTimeStatus = status;
    state.fetchServerTimeStatusChanged.Raise(status);
}
engine::Event<ServerTimeStatus>& ZanGm::FetchServerTimeStatusChanged() {
    return State().fetchServerTimeStatusChanged;
}

// Must not call State(), because the state's own serverTime initializer calls this while the state
// is being built.
engine::DateTime ZanGm::MinUtcDateTime() {
    return engine::DateTime(engine::DateTime::MinTicks, engine::DateTimeKind::Utc);
}
engine::DateTime ZanGm::ServerTime() {
    return State().serverTime;
}
// Stores client minus server. With the client at 12:00:05 and the server at 12:00:00 the
// difference is 5 s, and ServerTimeNow at client time 12:01:05 gives 12:01:00. The fetch status is
// left alone, so call this before setting that status to Initialized; its handlers would otherwise
// read a time based on the old difference.
void ZanGm::SetServerTime(const engine::DateTime& serverTime) {
    auto& state = State();
    state.serverTime = serverTime;
    state.serverClientTimeDiff = engine::Time::UtcNow() - serverTime;
}
engine::DateTime ZanGm::ServerTimeNow() {
    if (FetchServerTimeStatus() != ServerTimeStatus::Initialized) return MinUtcDateTime();
    return engine::Time::UtcNow() - State().serverClientTimeDiff;
}

engine::Event<>& ZanGm::SentPlayerPropertyToGameMaster() {
    return State().sentPlayerPropertyToGameMaster;
}

ZantraLog::ZanLog& ZanGm::Log() {
    return State().log;
}

// An action run at once gets the stored parameters and settings as they are at that moment; a
// parked one gets those passed with the event.
void ZanGm::DoAfterInitialized(InitializedAction action) {
    if (!action) return;
    if (IsInitialized()) {
        action(ParametersRef(), GameSettings());
        return;
    }
    auto handler = std::make_shared<InitializedEvent::Handler>();
    std::weak_ptr<InitializedEvent::Handler> self = handler;
    *handler = InitializedEvent::Handler::Wrap(
        [self, action = std::move(action)](const Parameters& parameters, const ZanGmGameSettings& settings) {
            if (const auto me = self.lock()) {
                auto& state = State();
                // Unsubscribing comes before the action, so an action that causes Initialized to
                // be raised again is not run a second time.
                state.initialized.Unsubscribe(*me);
                std::erase(state.pendingWaits, me);
            }
            action(parameters, settings);
        });
    // The list holds the lasting strong reference. Without it the weak pointer would expire on
    // return, the handler could not unsubscribe, and the action would run at every later
    // Initialized.
    State().pendingWaits.push_back(handler);
    State().initialized.Subscribe(*handler);
}

void ZanGm::DoAfterInitialized(std::function<void()> action) {
    if (!action) return;
    DoAfterInitialized(
        [action = std::move(action)](const Parameters&, const ZanGmGameSettings&) { action(); });
}

}  // namespace ZantraGM
