/*
 * Finds ad unit ids in two steps, first the application by its identifier and then the platform
 * inside that entry, and builds the default consent settings. Both lookups scan in stored order
 * and hand out a copy, so changing a result leaves the settings as they were.
 */
#include "ads/settings/ZantraAdSettings.h"

#include <utility>

namespace ZantraAds {
namespace {
// The range constructor builds each string explicitly; a string_view does not convert to
// std::string by itself.
template <std::size_t N>
std::vector<std::string> ToList(const std::array<std::string_view, N>& codes) {
    return std::vector<std::string>(codes.begin(), codes.end());
}
}  // namespace

// Platform is not a parameter and stays IOS, so an Android entry must have it set after
// construction.
ZantraAdPlatformSettings::ZantraAdPlatformSettings(std::string bannerId, std::string interstitialId,
                                                   std::string rewardedId)
    : BannerId(std::move(bannerId)),
      InterstitialId(std::move(interstitialId)),
      RewardedId(std::move(rewardedId)) {}

ZantraAdApplicationSettings::ZantraAdApplicationSettings(std::string applicationId)
    : ApplicationId(std::move(applicationId)) {}

bool ZantraAdApplicationSettings::TryGetPlatformSettings(
    ZantraAdPlatform platform, std::optional<ZantraAdPlatformSettings>& platformSettings) const {
    for (const auto& entry : Platforms) {
        if (entry.Platform == platform) {
            platformSettings = entry;
            return true;
        }
    }
    // Clears what the caller passed in, so the result of an earlier lookup cannot be taken for
    // this one.
    platformSettings.reset();
    return false;
}

ConsentConfig::ConsentConfig(std::vector<std::string> locations) : Locations(std::move(locations)) {}

bool ZantraAdSettings::TryGetApplicationSettings(std::string_view applicationId,
                                                 std::optional<ZantraAdApplicationSettings>& settings) const {
    for (const auto& entry : _applications) {
        if (entry.ApplicationId == applicationId) {
            settings = entry;
            return true;
        }
    }
    settings.reset();
    return false;
}

std::shared_ptr<ZantraAdSettings> ZantraAdSettings::CreateDefault() {
    auto settings = std::make_shared<ZantraAdSettings>();
    // This assignment replaces the whole ConsentConfig, so a field set before it would be lost.
    settings->GDPR = ConsentConfig(ToList(GDPRLocations));
    settings->GDPR.AutoOpenPopup = true;
    settings->CCPA = ConsentConfig(ToList(CCPALocations));
    settings->CCPA.AutoOpenPopup = true;
    return settings;
}

}  // namespace ZantraAds
