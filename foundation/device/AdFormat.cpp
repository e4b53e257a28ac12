/*
 * Maps free-form advert format text to the enum by lower-casing a copy and searching it for known
 * words.
 */
#include "foundation/device/AdFormat.h"

#include <algorithm>
#include <string>

namespace ZantraUtils {

Models::AdFormat AdFormatExtensions::ToAdFormat(std::string_view adFormat) {
    std::string lower(adFormat);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    // The first match wins, so "rewarded_interstitial" gives Interstitial and never reaches the
    // last test.
    if (lower.find("banner") != std::string::npos) return Models::AdFormat::Banner;
    if (lower.find("interstitial") != std::string::npos) return Models::AdFormat::Interstitial;
    if (lower.find("rewarded") != std::string::npos) return Models::AdFormat::RewardedVideo;
    return Models::AdFormat::None;
}

}  // namespace ZantraUtils
