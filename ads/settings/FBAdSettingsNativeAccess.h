#pragma once

#include <string>
#include <vector>

namespace ZantraAds {

// Passes the player's privacy settings to the social network's advert SDK. On Android the data-processing
// options go through the native-call bridge; the advertiser-tracking flag exists only on iOS. A failing
// native call is logged and the caller goes on.
class FBAdSettingsNativeAccess {
  public:
    static void SetDataProcessingOptions(const std::vector<std::string>& options);
    static void SetDataProcessingOptions(const std::vector<std::string>& options, int country, int state);
    static void SetAdvertiserTrackingEnabled(bool advertiserTrackingEnabled);
};

}  // namespace ZantraAds
