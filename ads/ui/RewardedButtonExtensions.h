#pragma once

#include <functional>
#include <string>

#include "ads/ui/RewardedButtonBehaviour.h"
#include "engine/core/Event.h"
#include "foundation/log/ZanLog.h"

namespace ZantraAds {

// How callers start a rewarded button: the result callback goes onto the button's AdResulted only when the
// connection check passed. Nothing here removes it again: the callback removes itself (keep the delegate
// to unsubscribe it) on its first call.
class RewardedButtonExtensions {
  public:
    RewardedButtonExtensions() = delete;

    static void Start(RewardedButtonBehaviour& button, const std::string& reason,
                      engine::Delegate<bool> adResultedCallback,
                      std::function<void(bool)> connectedCallback = {});
    // With the button's own reason.
    static void Start(RewardedButtonBehaviour& button, engine::Delegate<bool> adResultedCallback,
                      std::function<void(bool)> connectedCallback = {});

    static const ZantraLog::ZanLog& Log();
};

}  // namespace ZantraAds
