/*
 * Connects the advert events to a queue of analytics packets and drains that queue into a service.
 * Initialize wraps the private handlers in delegates and subscribes them; each handler filters its
 * event and passes it to a Report... method of the derived class, which can queue a packet through
 * CacheEvent. DispatchReports later takes the packets out in order and gives them to Report. The
 * _subscribed and _reporting flags keep subscriptions and drains from doubling.
 */
#include "ads/analytics/ZanAnalyticsConnectorBase.h"

#include <exception>
#include <utility>

#include "ads/controller/ZanAdController.h"
#include "ads/engine/ZanAd.h"

namespace ZantraAds {

void ZanAnalyticsConnectorBase::Initialize() {
    try {
        OnInitialized();
    } catch (const std::exception& e) {
        _logger.Error("Failed to initialize " + ConnectorName() + " connector, reason: " + e.what(), "");
        return;
    }
    // A second call runs OnInitialized again but stops here, so no handler is subscribed twice.
    if (_subscribed) return;
    _subscribed = true;
    // The delegates are kept in members so that Unsubscribe can hand back the ones that were
    // subscribed. Their lambdas hold a raw this and the destructor does not unsubscribe, so the
    // owner must call Unsubscribe before destroying the connector.
    interstitialStartAttempted_ = engine::Delegate<>::Wrap([this] { OnInterstitialStartAttempted(); });
    adStarted_ = engine::Delegate<AdFormat>::Wrap([this](AdFormat format) { OnAdStarted(format); });
    adRequestResult_ = engine::Delegate<AdFormat, AdNetworkResult>::Wrap(
        [this](AdFormat format, AdNetworkResult result) { OnAdRequestResult(format, result); });
    rewardedVideoFinished_ = engine::Delegate<const std::string&, AdUserResult, const engine::Json&>::Wrap(
        [this](const std::string& source, AdUserResult result, const engine::Json& parameters) {
            OnRewardedVideoFinished(source, result, parameters);
        });
    impressionTracked_ = engine::Delegate<const ZanImpressionData&>::Wrap(
        [this](const ZanImpressionData& impression) { OnImpressionTrackedEvent(impression); });
    ZanAdController::InterstitialStartAttempted().Subscribe(interstitialStartAttempted_);
    ZanAdController::AdStarted().Subscribe(adStarted_);
    ZanAdController::AdRequestResult().Subscribe(adRequestResult_);
    ZanAdController::RewardedVideoFinished().Subscribe(rewardedVideoFinished_);
    ZanAd::ImpressionTracked().Subscribe(impressionTracked_);
}

void ZanAnalyticsConnectorBase::Unsubscribe() {
    if (!_subscribed) return;
    _subscribed = false;
    ZanAdController::InterstitialStartAttempted().Unsubscribe(interstitialStartAttempted_);
    ZanAdController::AdStarted().Unsubscribe(adStarted_);
    ZanAdController::AdRequestResult().Unsubscribe(adRequestResult_);
    ZanAdController::RewardedVideoFinished().Unsubscribe(rewardedVideoFinished_);
    ZanAd::ImpressionTracked().Unsubscribe(impressionTracked_);
}

void ZanAnalyticsConnectorBase::CacheEvent(const std::string& eventName, std::optional<float> valueToSum,
                                           const engine::Json& parameters) {
    ZantraAnalyticsPacket packet{eventName, engine::Json::object()};
    if (parameters.is_object()) {
        for (auto it = parameters.begin(); it != parameters.end(); ++it)
            if (!it.value().is_null()) packet.Parameters[it.key()] = it.value();
    }
    // The caller's own entry wins: with {"valueToSum": 2} and a value of 5 the packet keeps 2. If
    // that entry is null, the loop above has skipped it and 5 is stored.
    if (valueToSum && !packet.Parameters.contains("valueToSum"))
        packet.Parameters["valueToSum"] = *valueToSum;
    _packets.push_back(std::move(packet));
}

void ZanAnalyticsConnectorBase::DispatchReports(bool force) {
    if (_reporting && !force) return;
    // Force skips only the check for a running drain. A service that is not ready keeps its queue
    // even on a forced dispatch.
    if (!CanSend()) return;
    _reporting = true;
    // A forced drain that starts inside a running one empties the queue itself; the outer one then finds
    // nothing left.
    try {
        while (!_packets.empty()) {
            // The packet leaves the queue before Report runs, so a nested drain cannot send it
            // again and one whose Report throws is not retried. Packets cached during Report join
            // the back and go out in this same loop.
            ZantraAnalyticsPacket packet = std::move(_packets.front());
            _packets.pop_front();
            Report(packet);
        }
    } catch (...) {
        // Without this, the flag would stay set and every later unforced dispatch would be
        // ignored. The packets not yet taken stay queued.
        _reporting = false;
        throw;
    }
    _reporting = false;
}

void ZanAnalyticsConnectorBase::OnInterstitialStartAttempted() {
    ReportInterstitialAttempted();
}

void ZanAnalyticsConnectorBase::OnAdStarted(AdFormat format) {
    ReportAdStarted(format);
}

void ZanAnalyticsConnectorBase::OnAdRequestResult(AdFormat format, AdNetworkResult result) {
    // Only a filled banner passes; an interstitial fill or a banner without fill produces no
    // event.
    if (format == AdFormat::Banner && result == AdNetworkResult::Fill)
        ReportAdRequestResult(AdFormat::Banner, AdNetworkResult::Fill);
}

void ZanAnalyticsConnectorBase::OnRewardedVideoFinished(const std::string& source, AdUserResult result,
                                                        const engine::Json& parameters) {
    if (source.empty()) return;
    ReportRewardedVideoFinished(source, result, parameters);
}

void ZanAnalyticsConnectorBase::OnImpressionTrackedEvent(const ZanImpressionData& impression) {
    // An impression without an ad unit or a currency is logged and dropped before the derived
    // class sees it.
    if (impression.AdUnit.empty() || impression.Currency.empty()) {
        _logger.Error("ImpressionData is invalid.", "OnImpressionTrackedEvent");
        return;
    }
    ReportImpressionTracked(impression);
}

}  // namespace ZantraAds
