/*
 * Records the attribution calls and lets a test play back the SDK's answers. The Deliver methods
 * wrap their text in a task that Later posts to the engine, and the listener is looked up only
 * when the task runs, so one set by InitSdk in the meantime is the one called.
 * CallbackStringToDictionary stands apart: it uses no object state and only parses text.
 */
#include "platform/attribution/AttributionSdk.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/json/BoundedJson.h"
#include "platform/ServiceSlot.h"

namespace platform {
namespace {
using Slot = detail::ServiceSlot<AttributionSdk, DefaultAttributionSdk>;
}  // namespace

AttributionSdk& AttributionSdk::Get() {
    return Slot::Get();
}
void AttributionSdk::Install(std::shared_ptr<AttributionSdk> sdk) {
    Slot::Install(std::move(sdk));
}

std::optional<engine::Json> AttributionSdk::CallbackStringToDictionary(std::string_view text) {
    // Text the parser rejects with JsonFormError and valid JSON of another kind, such as [1], both
    // end at nullopt. Exceptions of other types pass through to the caller.
    try {
        engine::Json parsed =
            engine::ParseBoundedJson(text, MaxCallbackTextSize, MaxCallbackDepth, "callback");
        if (parsed.is_object()) return parsed;
    } catch (const engine::JsonFormError&) {
    }
    return std::nullopt;
}

DefaultAttributionSdk& DefaultAttributionSdk::Instance() {
    return Slot::DefaultInstance();
}

// The flag's value is never read; only its lifetime matters. This object holds the sole lasting
// reference, so weak pointers to it expire when the object is destroyed.
DefaultAttributionSdk::DefaultAttributionSdk() : alive_(std::make_shared<bool>(true)) {}

void DefaultAttributionSdk::Later(std::function<void(DefaultAttributionSdk&)> work) {
    std::weak_ptr<bool> alive = alive_;
    // The task carries a plain this pointer, so it runs the work only while the flag is alive;
    // otherwise the delivery is dropped silently.
    engine::Engine::Post([this, alive, work = std::move(work)] {
        if (alive.lock()) work(*this);
    });
}

void DefaultAttributionSdk::SetIsDebug(bool isDebug) {
    calls_.push_back(isDebug ? "SetIsDebug(true)" : "SetIsDebug(false)");
    isDebug_ = isDebug;
}

void DefaultAttributionSdk::SetCustomerUserId(const std::string& id) {
    calls_.push_back("SetCustomerUserId");
    customerUserId_ = id;
}

void DefaultAttributionSdk::InitSdk(const std::string& devKey, const std::string& appId,
                                    AttributionConversionListener listener) {
    calls_.push_back("InitSdk");
    inits_.push_back({devKey, appId});
    // A repeated InitSdk replaces the listener, while inits_ keeps the key and app id of every
    // call.
    listener_ = std::move(listener);
}

void DefaultAttributionSdk::SetCollectAndroidId(bool collect) {
    calls_.push_back(collect ? "SetCollectAndroidId(true)" : "SetCollectAndroidId(false)");
}

void DefaultAttributionSdk::StartSdk() {
    calls_.push_back("StartSdk");
    started_ = true;
}

void DefaultAttributionSdk::SendEvent(const std::string& eventName,
                                      const std::optional<AttributionEventValues>& values) {
    calls_.push_back("SendEvent");
    // The values stay optional in the record, so an event sent without values can be told from one
    // sent with an empty list.
    events_.push_back({eventName, values});
}

void DefaultAttributionSdk::LogAdRevenue(const AttributionAdRevenueData& data,
                                         const AttributionEventValues& additional) {
    calls_.push_back("LogAdRevenue");
    revenues_.push_back({data, additional});
}

void DefaultAttributionSdk::DeliverConversionData(std::string json) {
    Later([json = std::move(json)](DefaultAttributionSdk& self) {
        // A listener may leave this callback empty, and calling an empty std::function would
        // throw.
        if (self.listener_.OnConversionDataSuccess) self.listener_.OnConversionDataSuccess(json);
    });
}

void DefaultAttributionSdk::DeliverConversionDataFailure(std::string error) {
    Later([error = std::move(error)](DefaultAttributionSdk& self) {
        if (self.listener_.OnConversionDataFail) self.listener_.OnConversionDataFail(error);
    });
}

void DefaultAttributionSdk::DeliverDeepLink(std::string data) {
    // Deep links go to the subscribers of the event and not to the listener, so they arrive even
    // when InitSdk was never called.
    Later([data = std::move(data)](DefaultAttributionSdk& self) { self.deepLink_.Raise(data); });
}

}  // namespace platform
