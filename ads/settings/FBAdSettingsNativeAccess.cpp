/*
 * Passes privacy choices to the social SDK's advert settings and turns exceptions into log
 * entries. The platform is tested at run time: data-processing options go straight to the SDK on
 * Android and through the iOS helper elsewhere, while the tracking flag reaches the SDK on iOS
 * only. On other platforms the call just logs a notice. A std::exception ends here, so callers see
 * no sign of failure except in the log.
 */
#include "ads/settings/FBAdSettingsNativeAccess.h"

#include <exception>
#include <optional>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "platform/ads/SocialAdSettings.h"

namespace ZantraAds {
namespace {
bool OnAndroid() {
    return engine::Application::Platform() == engine::RuntimePlatform::Android;
}
bool OnIOS() {
    return engine::Application::Platform() == engine::RuntimePlatform::IPhonePlayer;
}

void LogFailure(const char* method, const std::exception& e) {
    engine::Log::Error(std::string(method) + " Exception: " + e.what());
}

// The iOS side of the SDK, reached only on an iOS device; elsewhere each entry point just says so.
void IOSSetDataProcessingOptions(const std::vector<std::string>& options, std::optional<int> country,
                                 std::optional<int> state) {
    if (!OnIOS()) {
        engine::Log::Info("This method only works on mobile device.");
        return;
    }
    // Country and state count only as a pair; the public overloads pass both or neither. The test
    // is for presence, not value, so a country and state of 0 still go out with the options.
    if (country && state)
        platform::SocialAdSettings::Get().SetDataProcessingOptions(options, *country, *state);
    else
        platform::SocialAdSettings::Get().SetDataProcessingOptions(options);
}

}  // namespace

void FBAdSettingsNativeAccess::SetDataProcessingOptions(const std::vector<std::string>& options) {
    // Fetching the SDK's settings object is inside the try too, so an exception from Get() is
    // logged like one from the call itself.
    try {
        if (OnAndroid())
            platform::SocialAdSettings::Get().SetDataProcessingOptions(options);
        else
            IOSSetDataProcessingOptions(options, std::nullopt, std::nullopt);
    } catch (const std::exception& e) {
        LogFailure("SetDataProcessingOptions", e);
    }
}

void FBAdSettingsNativeAccess::SetDataProcessingOptions(const std::vector<std::string>& options, int country,
                                                        int state) {
    try {
        if (OnAndroid())
            platform::SocialAdSettings::Get().SetDataProcessingOptions(options, country, state);
        else
            IOSSetDataProcessingOptions(options, country, state);
    } catch (const std::exception& e) {
        // Both overloads log the same method name, so the entry does not tell which one failed.
        LogFailure("SetDataProcessingOptions", e);
    }
}

void FBAdSettingsNativeAccess::SetAdvertiserTrackingEnabled(bool advertiserTrackingEnabled) {
    try {
        if (OnIOS()) {
            platform::SocialAdSettings::Get().SetAdvertiserTrackingEnabled(advertiserTrackingEnabled);
            return;
        }
        // The flag has two iOS entry points and no Android one; each entry point says so off iOS.
        engine::Log::Info("This method only works on real iOS device.");
        engine::Log::Info("This method only works on real iOS device.");
    } catch (const std::exception& e) {
        LogFailure("SetAdvertiserTrackingEnabled", e);
    }
}

}  // namespace ZantraAds
