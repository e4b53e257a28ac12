#pragma once

#include <string>
#include <utility>

namespace ZantraAds {

// One paid advert impression as the advert SDK reported it, for the analytics, attribution and
// crash-reporting adapters. The revenue is the SDK's own figure, not scaled.
struct ZanImpressionData {
    std::string AdUnit;
    // The serving network's name with every blank removed.
    std::string AdNetwork;
    double Revenue = 0.0;
    std::string Currency;
    // The SDK's format text ("BANNER", "LEADER", "INTER", "REWARDED").
    std::string AdFormat;
    std::string Country;
    std::string Placement;

    ZanImpressionData() = default;
    ZanImpressionData(std::string adUnit, std::string adNetwork, double revenue, std::string currency,
                      std::string adFormat, std::string country, std::string placement)
        : AdUnit(std::move(adUnit)),
          AdNetwork(std::move(adNetwork)),
          Revenue(revenue),
          Currency(std::move(currency)),
          AdFormat(std::move(adFormat)),
          Country(std::move(country)),
          Placement(std::move(placement)) {}

    bool operator==(const ZanImpressionData&) const = default;
};

}  // namespace ZantraAds
