#pragma once

#include <string>

namespace ZantraAds {

// A universal-link set-up of the attribution service, as the scene configures it. Nothing reads it yet.
struct AppsFlyerUniversalLinkingConfig {
    // The attribution service's link domain that follows the sub-domain; configuration of the build.
    static inline std::string LinkDomain;

    std::string SubDomain;
    bool isTargetingAndroid = false;
    std::string PathPrefix;

    std::string Domain() const { return SubDomain + LinkDomain; }
};

}  // namespace ZantraAds
