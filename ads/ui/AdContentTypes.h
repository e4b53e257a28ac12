#pragma once

namespace ZantraAds {

// The content type the advert services add to the screen framework's own.
struct AdContentTypes {
    // Shown when a rewarded video was asked for and none loaded in time.
    static constexpr const char* AdsNotReadyOverlay = "AdsNotReadyOverlay";
};

}  // namespace ZantraAds
