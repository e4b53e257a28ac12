/*
 * Links a variable to the shared provider: Register takes a value already held and then
 * subscribes, TryUpdateValue pulls later ones, and the destructor unsubscribes. An empty key skips
 * all of this.
 */
#include "backend/remote/RemoteVariable.h"

#include <utility>

#include "backend/remote/ZanGmRemoteSettings.h"

namespace ZantraGM {

RemoteVariable::RemoteVariable(std::string remoteKey, Holder defaultValue)
    : remoteKey_(std::move(remoteKey)), defaultValue_(defaultValue), value_(std::move(defaultValue)) {}

RemoteVariable::~RemoteVariable() {
    // The provider is held weakly, so it may be gone by now.
    if (const auto provider = provider_.lock()) provider->RemoteSettingsReceived().Unsubscribe(handler_);
}

void RemoteVariable::Register() {
    if (remoteKey_.empty()) return;
    const auto provider = ZanGmRemoteSettings::Shared();
    provider_ = provider;
    TryUpdateValue(false);

    self_ = std::make_shared<RemoteVariable*>(this);
    handler_ = engine::Delegate<bool>::Wrap([cell = std::weak_ptr<RemoteVariable*>(self_)](bool isSuccess) {
        if (const auto self = cell.lock()) (*self)->TryUpdateValue(isSuccess);
    });
    provider->RemoteSettingsReceived().Subscribe(handler_);
}

void RemoteVariable::TryUpdateValue(bool) {
    const auto provider = provider_.lock();
    if (!provider || !provider->IsRemoteSettingsReceived()) return;
    if (!provider->HasKey(remoteKey_)) return;
    UpdateValue(*provider);
    // Set before the raise, so that handlers already see IsUpdated() as true.
    isUpdated_ = true;
    valueUpdated_.Raise();
}

}  // namespace ZantraGM
