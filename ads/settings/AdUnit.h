#pragma once

#include <string>
#include <utility>

namespace ZantraAds {

// The ad unit ids the advert engine uses while it runs: those of the running application and platform.
struct AdUnit {
    std::string BannerId;
    std::string InterstitialId;
    std::string RewardedId;

    AdUnit() = default;
    AdUnit(std::string bannerId, std::string interstitialId, std::string rewardedId)
        : BannerId(std::move(bannerId)),
          InterstitialId(std::move(interstitialId)),
          RewardedId(std::move(rewardedId)) {}
};

}  // namespace ZantraAds
