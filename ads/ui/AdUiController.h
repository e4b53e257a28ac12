#pragma once

#include "ads/engine/AdResults.h"
#include "foundation/device/AdFormat.h"

namespace ZantraAds {

// Covers a rewarded video's loading with the loading overlay, and tells the player when none came. It
// listens to the wait's end only while a wait runs, so a video that was ready at the request opens and
// closes no overlay.
class AdUiController {
  public:
    AdUiController() = delete;

    // Has Initialize run before the first scene loads. The application calls it with its content
    // registration, after every process-state reset and before it boots; repeated calls register nothing
    // more.
    static void RegisterInitialization();
    // Subscribes to the advert facade's StartedToWaitForRewardedVideo (once, however often it is called).
    static void Initialize();

    static void OnStartedToWaitForRewardedVideo();
    static void OnStoppedToWaitForRewardedVideo();
    static void OnAdFinished(ZantraUtils::Models::AdFormat format, AdUserResult result);

    // Between the start of a wait and its end.
    static bool IsWaiting();
};

}  // namespace ZantraAds
