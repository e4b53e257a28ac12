#pragma once

#include "engine/core/Application.h"

namespace ZantraAds {

// The platforms the ad unit ids are kept for.
enum class ZantraAdPlatform : int { IOS = 0, Android = 1 };

class ZantraAdPlatformUtility {
  public:
    // The iPhone player gives IOS, Android gives Android; any other platform gives IOS and false.
    static bool TryGetRuntimePlatform(engine::RuntimePlatform runtimePlatform, ZantraAdPlatform& adPlatform);
};

}  // namespace ZantraAds
