#pragma once

#include <string>
#include <utility>

#include "engine/core/Event.h"
#include "engine/json/JsonUtility.h"
#include "foundation/device/AdFormat.h"

namespace ZantraAds {

// Where the attribution, analytics and crash-reporting adapters meet the advert service: the facade's
// static events they listen to, the engine's paid-impression event and the types those carry.
//
// A seam: the advert engine and its facade are not in the tree yet. Once they are, the types below become
// aliases of theirs and each accessor forwards to the real event, so the adapters and their tests keep
// using this one header unchanged.
struct AdvertEventsSeam {
    using AdFormat = ZantraUtils::Models::AdFormat;

    // How one load request ended.
    enum class AdNetworkResult : int { Fill = 0, NoFill = 1, Fail = 2 };
    // How a shown (or requested) advert ended for the user.
    enum class AdUserResult : int { Watched = 0, Aborted = 1, NotAvailable = 2, Error = 3 };

    // One paid advert impression.
    struct ZanImpressionData {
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

        std::string AdUnit;
        std::string AdNetwork;
        double Revenue = 0.0;
        std::string Currency;
        std::string AdFormat;
        std::string Country;
        std::string Placement;
    };

    // A rewarded request's parameters: a JSON object of name to value (null when there are none).
    using RewardedParameters = engine::Json;

    // The facade's static events (ZanAdController).
    static engine::Event<>& InterstitialStartAttempted();
    static engine::Event<>& RewardedStartAttempted();
    static engine::Event<AdFormat>& AdStarted();
    static engine::Event<AdFormat, AdNetworkResult>& AdRequestResult();
    static engine::Event<AdFormat, AdUserResult>& AdFinished();
    static engine::Event<const std::string&, AdUserResult, const RewardedParameters&>& RewardedVideoFinished();
    // The engine's static paid-impression event (ZanAd).
    static engine::Event<const ZanImpressionData&>& ImpressionTracked();

    // The member name of a result ("Watched", "NotAvailable").
    static const char* Name(AdUserResult result);
};

}  // namespace ZantraAds
