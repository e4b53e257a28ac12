#pragma once

#include <cstdint>
#include <string_view>

namespace ZantraUtils::Models {

// The advert format shared by the foundation, the backend client and the advert packages.
enum class AdFormat : std::int32_t { None = 0, Banner = 1, Interstitial = 2, RewardedVideo = 3, Native = 4 };

}  // namespace ZantraUtils::Models

namespace ZantraUtils {

struct AdFormatExtensions {
    // Banner when the text contains "banner", else Interstitial for "interstitial", else RewardedVideo for
    // "rewarded", else None; never Native. Letter case does not matter: the advert SDKs name their formats
    // in capitals ("BANNER", "REWARDED").
    static Models::AdFormat ToAdFormat(std::string_view adFormat);
};

}  // namespace ZantraUtils
