/*
 * Plays an SDK in memory: it logs calls for later inspection and answers Init from a task posted
 * to the engine. The hide callback stays in onHide_ for HideGame, and a second Init replaces it.
 */
#include "platform/social/SocialSdk.h"

#include <utility>

#include "engine/core/Engine.h"
#include "platform/ServiceSlot.h"

namespace platform {
namespace {
using Slot = detail::ServiceSlot<SocialSdk, DefaultSocialSdk>;
}  // namespace

SocialSdk& SocialSdk::Get() {
    return Slot::Get();
}
void SocialSdk::Install(std::shared_ptr<SocialSdk> sdk) {
    Slot::Install(std::move(sdk));
}

DefaultSocialSdk& DefaultSocialSdk::Instance() {
    return Slot::DefaultInstance();
}

DefaultSocialSdk::DefaultSocialSdk() : alive_(std::make_shared<bool>(true)) {}

void DefaultSocialSdk::Init(InitCallback onInitComplete, HideCallback onHideUnity) {
    calls_.push_back("Init");
    onHide_ = std::move(onHideUnity);
    // The task may outlive this object; the weak pointer expires with alive_, and the check comes
    // before any member is read.
    std::weak_ptr<bool> alive = alive_;
    engine::Engine::Post([this, alive, onInitComplete = std::move(onInitComplete)] {
        if (!alive.lock()) return;
        // failInit_ is read when the task runs, so it can still be scripted after Init. A failure
        // leaves initialized_ as it was, and the callback runs either way.
        if (!failInit_) initialized_ = true;
        if (onInitComplete) onInitComplete();
    });
}

void DefaultSocialSdk::SetDataProcessingOptions(const std::vector<std::string>& options) {
    calls_.push_back("SetDataProcessingOptions");
    options_.push_back(options);
}

void DefaultSocialSdk::SetAdvertiserTrackingEnabled(bool enabled) {
    calls_.push_back(enabled ? "SetAdvertiserTrackingEnabled(true)" : "SetAdvertiserTrackingEnabled(false)");
    tracking_.push_back(enabled);
}

void DefaultSocialSdk::ActivateApp() {
    calls_.push_back("ActivateApp");
    ++activations_;
}

bool DefaultSocialSdk::HideGame(bool isGameShown) {
    if (!onHide_) return false;
    onHide_(isGameShown);
    return true;
}

}  // namespace platform
