#include "platform/ads/SocialAdSettings.h"

#include <utility>

#include "platform/ServiceSlot.h"

namespace platform {
namespace {
using Slot = detail::ServiceSlot<SocialAdSettings, DefaultSocialAdSettings>;
}  // namespace

SocialAdSettings& SocialAdSettings::Get() {
    return Slot::Get();
}
void SocialAdSettings::Install(std::shared_ptr<SocialAdSettings> settings) {
    Slot::Install(std::move(settings));
}

DefaultSocialAdSettings& DefaultSocialAdSettings::Instance() {
    return Slot::DefaultInstance();
}

void DefaultSocialAdSettings::FailIfScripted() const {
    if (failure_) throw NativeCallError(*failure_);
}

void DefaultSocialAdSettings::SetDataProcessingOptions(const std::vector<std::string>& options) {
    // The empty country and state mark the short overload, so it stays distinct from a call that
    // passed 0 and 0.
    dataProcessing_.push_back({options, std::nullopt, std::nullopt});
    FailIfScripted();
}

void DefaultSocialAdSettings::SetDataProcessingOptions(const std::vector<std::string>& options, int country,
                                                       int state) {
    dataProcessing_.push_back({options, country, state});
    FailIfScripted();
}

void DefaultSocialAdSettings::SetAdvertiserTrackingEnabled(bool enabled) {
    tracking_.push_back(enabled);
    FailIfScripted();
}

}  // namespace platform
