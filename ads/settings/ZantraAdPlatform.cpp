/*
 * Maps the running platform to the key under which ad unit ids are stored.
 */
#include "ads/settings/ZantraAdPlatform.h"

namespace ZantraAds {

bool ZantraAdPlatformUtility::TryGetRuntimePlatform(engine::RuntimePlatform runtimePlatform,
                                                    ZantraAdPlatform& adPlatform) {
    switch (runtimePlatform) {
        case engine::RuntimePlatform::IPhonePlayer:
            adPlatform = ZantraAdPlatform::IOS;
            return true;
        case engine::RuntimePlatform::Android:
            adPlatform = ZantraAdPlatform::Android;
            return true;
        default:
            // The output is written on failure too, so a caller that ignores the result still
            // reads a defined value.
            adPlatform = ZantraAdPlatform::IOS;
            return false;
    }
}

}  // namespace ZantraAds
