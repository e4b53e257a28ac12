/*
 * Announces each receipt in two stages: RemoteSettingsReceived at once, and Initialized later
 * through a scheduled RaiseInitialized. Actions given to DoAfterInitialized wait for the second
 * stage, or run directly once it has happened. The provider must be owned by a shared pointer,
 * since the scheduled step does nothing when its weak pointer is empty.
 */
#include "backend/remote/ZanRemoteSettingsProvider.h"

#include <algorithm>
#include <utility>

#include "foundation/scheduling/CoroutineController.h"

namespace ZantraGM {

namespace {
constexpr const char* kInitializationKey = "gmRemoteSettingsInitialization";
}  // namespace

ZanRemoteSettingsProvider::ZanRemoteSettingsProvider()
    : log_("ZanRemoteSettingsProvider", ZantraLog::DebugLevels::Info) {}

void ZanRemoteSettingsProvider::DoAfterInitialized(std::function<void()> action) {
    if (!action) return;
    if (isInitialized_) {
        action();
        return;
    }
    auto handler = std::make_shared<Notification::Handler>();
    // The lambda holds its own handler weakly; a shared pointer here would make the handler own
    // itself.
    std::weak_ptr<Notification::Handler> self = handler;
    *handler = Notification::Handler::Wrap([this, self, action = std::move(action)](bool) {
        if (const auto me = self.lock()) {
            initialized_.Unsubscribe(*me);
            std::erase(pendingWaits_, me);
        }
        action();
    });
    pendingWaits_.push_back(handler);
    initialized_.Subscribe(*handler);
}

void ZanRemoteSettingsProvider::SetRemoteSettingsReceived(bool isSuccess) {
    isRemoteSettingsReceived_ = isSuccess;
    // Scheduled before the variables update, so that a listener of theirs that throws cannot keep the
    // start-up gate, which waits for Initialized, shut.
    std::weak_ptr<ZanRemoteSettingsProvider> weakSelf = weak_from_this();
    ZantraCoroutine::CoroutineController::DoAfterFixedUpdate(
        [weakSelf] {
            if (const auto self = weakSelf.lock()) self->RaiseInitialized();
        },
        std::string(kInitializationKey), /*ignoreTimeScale=*/false);
    remoteSettingsReceived_.Raise(isSuccess);
}

void ZanRemoteSettingsProvider::RaiseInitialized() {
    // Set before raising, so that a listener calling DoAfterInitialized has its action run at
    // once.
    isInitialized_ = true;
    initialized_.Raise(isRemoteSettingsReceived_);
}

}  // namespace ZantraGM
