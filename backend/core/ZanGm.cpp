#include "backend/core/ZanGm.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/ProcessState.h"

namespace ZantraGM {
namespace {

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
};

ZanGmState& State() {
    static ZanGmState state;
    static const bool registered = engine::ProcessState::RegisterReset([] { State() = ZanGmState(); });
    (void)registered;
    return state;
}

}  // namespace

std::int64_t ZanGm::PlayerId() {
    return State().playerId;
}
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
                state.initialized.Unsubscribe(*me);
                std::erase(state.pendingWaits, me);
            }
            action(parameters, settings);
        });
    State().pendingWaits.push_back(handler);
    State().initialized.Subscribe(*handler);
}

void ZanGm::DoAfterInitialized(std::function<void()> action) {
    if (!action) return;
    DoAfterInitialized(
        [action = std::move(action)](const Parameters&, const ZanGmGameSettings&) { action(); });
}

}  // namespace ZantraGM
