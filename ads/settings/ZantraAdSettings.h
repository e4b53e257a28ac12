#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/settings/ZantraAdPlatform.h"

namespace ZantraAds {

// The ad unit ids of one application on one platform.
struct ZantraAdPlatformSettings {
    ZantraAdPlatform Platform = ZantraAdPlatform::IOS;
    std::string BannerId;
    std::string InterstitialId;
    std::string RewardedId;

    ZantraAdPlatformSettings() = default;
    ZantraAdPlatformSettings(std::string bannerId, std::string interstitialId, std::string rewardedId);
};

// The ad unit ids of one application identifier, per platform.
struct ZantraAdApplicationSettings {
    std::string ApplicationId;
    std::vector<ZantraAdPlatformSettings> Platforms;

    ZantraAdApplicationSettings() = default;
    explicit ZantraAdApplicationSettings(std::string applicationId);

    // The first entry of the platform; false (and no settings) when there is none.
    bool TryGetPlatformSettings(ZantraAdPlatform platform,
                                std::optional<ZantraAdPlatformSettings>& platformSettings) const;
};

// Consent switches of one privacy regime.
struct ConsentConfig {
    bool AutoOpenPopup = true;
    std::vector<std::string> Locations;
    bool AutoConsent = false;

    ConsentConfig() = default;
    explicit ConsentConfig(std::vector<std::string> locations);
};

// Keys of the advert networks. Shipped with the application's data; nothing in the code reads them.
struct NetworkConfig {
    std::string ApplovinKey;
    std::string AdmobKeyIOS;
    std::string AdmobKeyAndroid;
};

struct ZantraAdBannerSettings {
    // The SDK starts for the interstitial and rewarded units only; the banner is never set up and its load
    // failures are ignored.
    bool DisableBannerInitialization = false;
};

struct ZantraAdInterstitialSettings {
    bool DisableAutoLoad = false;
};

struct ZantraAdRewardedVideoSettings {
    // The next interstitial is put off by the length of each rewarded video.
    bool ExtendNextInterstitialDateByRewardedDuration = false;
};

// The advert service's settings asset, shipped with the application and loaded by name
// (ZantraAdSettingsUtility::GetSettings).
class ZantraAdSettings {
  public:
    static constexpr std::array<std::string_view, 28> GDPRLocations = {
        "AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR", "DE", "GR", "HU", "IE",
        "IT", "LV", "LT", "LU", "MT", "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE", "GB"};
    static constexpr std::array<std::string_view, 1> CCPALocations = {"California"};

    ConsentConfig GDPR;
    ConsentConfig CCPA;
    ZantraAds::NetworkConfig NetworkConfig;
    ZantraAdBannerSettings BannerSettings;
    ZantraAdRewardedVideoSettings RewardedVideoSettings;
    ZantraAdInterstitialSettings InterstitialSettings;

    // One entry per application identifier.
    std::vector<ZantraAdApplicationSettings>& Applications() { return _applications; }
    const std::vector<ZantraAdApplicationSettings>& Applications() const { return _applications; }

    // The first entry whose identifier equals the text exactly (letter case included); false (and no
    // settings) when there is none.
    bool TryGetApplicationSettings(std::string_view applicationId,
                                   std::optional<ZantraAdApplicationSettings>& settings) const;

    // A fresh asset: no applications, both regimes with their locations, the pop-up on and no automatic
    // consent, empty network keys, every option off.
    static std::shared_ptr<ZantraAdSettings> CreateDefault();

  private:
    std::vector<ZantraAdApplicationSettings> _applications;
};

}  // namespace ZantraAds
