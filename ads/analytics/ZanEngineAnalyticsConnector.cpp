/*
 * Translates advert facts into named events for the engine's analytics service and sends the
 * queued packets to it. The base class calls the Report... methods, which only queue through
 * CacheEvent; Report does the sending when the queue is drained. OnInitialized gets the service
 * ready, and StartDataCollection sets _collecting, which opens CanSend. Until then packets wait in
 * the queue.
 */
#include "ads/analytics/ZanEngineAnalyticsConnector.h"

#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

#include "backend/client/ZanGm.h"
#include "platform/analytics/EngineAnalytics.h"

namespace ZantraAds {

void ZanEngineAnalyticsConnector::OnInitialized() {
    auto& service = platform::EngineAnalytics::Get();
    // In any state but Uninitialized the set-up is left to whoever began it, and collection starts
    // at once without the options built below.
    if (service.State() != platform::ServicesInitializationState::Uninitialized) {
        StartDataCollection();
        return;
    }
    platform::ServicesInitializationOptions options;
    options.EnvironmentName = std::string(Environment);
    // Before the handshake there is no player id; an id of 0 would merge every such install into one user.
    const std::int64_t playerId = ZantraGM::ZanGm::PlayerId();
    if (playerId != 0) options.ExternalUserId = std::to_string(playerId);
    // The lambda must hold a weak pointer: a shared one would keep the flag alive itself and the
    // check would pass even after the connector is gone. The check comes before any member is
    // touched.
    std::weak_ptr<bool> alive = _alive;
    service.InitializeAsync(options, [this, alive](const std::optional<std::string>& error) {
        if (!alive.lock()) return;
        // A failed initialisation is logged, but collection is started all the same; otherwise
        // CanSend would stay false and the queue would only grow.
        if (error) Logger().Error(*error, "Initialize");
        StartDataCollection();
    });
}

void ZanEngineAnalyticsConnector::StartDataCollection() {
    platform::EngineAnalytics::Get().StartDataCollection();
    _collecting = true;
}

void ZanEngineAnalyticsConnector::Report(const ZantraAnalyticsPacket& packet) {
    // The packet has already left the queue. Catching here keeps the exception out of the drain
    // loop, which goes on with the next packet.
    try {
        platform::EngineAnalytics::Get().CustomEvent(packet.EventName, packet.Parameters);
    } catch (...) {
        // The service refused the event; analytics never stops the game.
    }
}

void ZanEngineAnalyticsConnector::ReportInterstitialAttempted() {
    CacheEvent("InterstitialAttempt", std::nullopt, nullptr);
}

void ZanEngineAnalyticsConnector::ReportAdStarted(AdFormat format) {
    // Other formats, such as a banner, queue nothing here; banners are counted by
    // ReportAdRequestResult.
    if (format == AdFormat::RewardedVideo) {
        CacheEvent("RewardedShow", std::nullopt, nullptr);
    } else if (format == AdFormat::Interstitial) {
        CacheEvent("InterstitialShow", std::nullopt, nullptr);
    }
}

// The arguments are unused because the base class calls this only for a filled banner.
void ZanEngineAnalyticsConnector::ReportAdRequestResult(AdFormat, AdNetworkResult) {
    CacheEvent("BannerWatched", std::nullopt, nullptr);
}

void ZanEngineAnalyticsConnector::ReportRewardedVideoFinished(const std::string& videoSource,
                                                              AdUserResult result,
                                                              const engine::Json& parameters) {
    // Works on a copy, or on an empty object when the parameters are not one. "Reason" and
    // "Result" are written last, so they replace entries of the same name from the caller.
    engine::Json values = parameters.is_object() ? parameters : engine::Json::object();
    values["Reason"] = videoSource;
    // The result goes out as its number, for example 1 for Aborted.
    values["Result"] = static_cast<int>(result);
    CacheEvent("RewardedVideoDetails", std::nullopt, values);
}

void ZanEngineAnalyticsConnector::ReportImpressionTracked(const ZanImpressionData& impression) {
    // The limit on revenue is the largest float divided by 10000, about 3.4e34, so the
    // multiplication below cannot overflow. NaN, infinity or a larger amount throws, and the catch
    // at the end logs it and queues nothing.
    try {
        const std::string contentType =
            impression.AdUnit == "Fullscreen" ? "Interstitial" : impression.AdUnit;
        const std::string& currency = impression.Currency;
        if (contentType.empty() || currency.empty()) {
            Logger().Error("ImpressionData is invalid. AdUnitFormat " + contentType + " Currency " + currency,
                           "OnImpressionTrackedEvent");
            return;
        }
        // The SDK's number is outside input: one that a float cannot hold would make the conversion
        // undefined.
        if (!std::isfinite(impression.Revenue) ||
            std::fabs(impression.Revenue) > static_cast<double>(std::numeric_limits<float>::max() / 10000.0f))
            throw std::out_of_range("Revenue " + std::to_string(impression.Revenue) + " is out of range");
        // Float arithmetic on purpose: the service sums the value as a single-precision number.
        const float value = static_cast<float>(impression.Revenue) * 10000.0f;
        engine::Json values = engine::Json::object();
        values["content_type"] = contentType;
        values["currency_type"] = currency;
        // The scaled revenue travels as "valueToSum": a revenue of 0.5 is queued as 5000.
        CacheEvent("mobile_content_view", value, values);
    } catch (const std::exception& e) {
        Logger().Error(std::string("ImpressionData is invalid. Exception message ") + e.what(),
                       "OnImpressionTrackedEvent");
    }
}

}  // namespace ZantraAds
