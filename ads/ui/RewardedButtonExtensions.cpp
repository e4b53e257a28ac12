/*
 * Wraps a button's checked start so that the caller's result callback joins AdResulted between the
 * connection check and the start of the attempt. Offline, only the connection callback hears
 * anything.
 */
#include "ads/ui/RewardedButtonExtensions.h"

namespace ZantraAds {

void RewardedButtonExtensions::Start(RewardedButtonBehaviour& button, const std::string& reason,
                                     engine::Delegate<bool> adResultedCallback,
                                     std::function<void(bool)> connectedCallback) {
    // The lambda runs inside StartRewarded, before the attempt opens, so even an attempt that ends
    // at once reaches the result callback.
    button.StartRewarded(
        [target = engine::Ref<RewardedButtonBehaviour>(&button),
         adResultedCallback = std::move(adResultedCallback),
         connectedCallback = std::move(connectedCallback)](bool connected) {
            if (connectedCallback) connectedCallback(connected);
            if (connected && target && adResultedCallback.IsValid())
                target->AdResulted.Subscribe(adResultedCallback);
        },
        reason);
}

void RewardedButtonExtensions::Start(RewardedButtonBehaviour& button,
                                     engine::Delegate<bool> adResultedCallback,
                                     std::function<void(bool)> connectedCallback) {
    // The empty reason makes the button fall back to its own.
    Start(button, std::string(), std::move(adResultedCallback), std::move(connectedCallback));
}

const ZantraLog::ZanLog& RewardedButtonExtensions::Log() {
    static const ZantraLog::ZanLog log("RewardedButtonBehaviour", ZantraLog::DebugLevels::Debug);
    return log;
}

}  // namespace ZantraAds
