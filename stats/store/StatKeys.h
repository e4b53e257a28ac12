#pragma once

namespace ZantraGM::YolStats {

// Well-known stat keys that games of this package share. The store itself reads none of them; a game
// registers the keys it uses in its own table.
class StatKeys {
  public:
    static constexpr const char* IsFirstSession = "FirstSession";
    static constexpr const char* IsAdsActive = "Ads";
    static constexpr const char* InitialLaunchTime = "InitialLaunchTime";
    static constexpr const char* LastActiveAt = "LastActiveAt";
    static constexpr const char* TotalPlayCount = "TotalPlayCount";
    static constexpr const char* TotalInterstitialCount = "TotalInterstitialCount";
    static constexpr const char* AdjustIdUpdated = "AdjustIdUpdated";
    static constexpr const char* GameStart = "GameStart";
    static constexpr const char* PushRegistered = "PushRegistered";
    static constexpr const char* PushSubscribed = "PushSubscribed";
    static constexpr const char* PushAsked = "PushAsked";
    static constexpr const char* PushToken = "PushToken";
    static constexpr const char* OneSignalId = "OneSignalId";
    static constexpr const char* PushTokenSent = "PushTokenSent";
    static constexpr const char* UnclaimedRewards = "UnclaimedRewards";
    static constexpr const char* AdjustIdKey = "AdjustId";
    static constexpr const char* RateUsGiftExpireKey = "RateUsGift";
    static constexpr const char* AbTestId = "AbTestId";
    static constexpr const char* AbTestGroup = "AbTestGroup";
    static constexpr const char* RateUsShown = "RateUsShown";
    static constexpr const char* Vibration = "Vibration";
};

}  // namespace ZantraGM::YolStats
