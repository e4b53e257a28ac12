/*
 * Gives the advert tests a ready environment, a recorder for the backend report and a text log of
 * the engine's events. SetUp installs settings, reporting and network state before any advert
 * object exists; a test then scripts load outcomes, creates the engine with MakeEngine or
 * StartedEngine, and compares what Take returns. Watch turns each event into one line of text in
 * the shared `events` list, so a single comparison checks content and order together. Outcomes for
 * the first loads must be scripted before StartedEngine, because those loads have already run when
 * it returns.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ads/consent/ZantraConsentProvider.h"
#include "ads/engine/ZanAd.h"
#include "ads/engine/ZanAdReporting.h"
#include "ads/settings/ZantraAdSettings.h"
#include "backend/client/ZanGm.h"
#include "engine/core/Application.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/json/JsonUtility.h"
#include "platform/ads/AdMediation.h"
#include "platform/ads/ConsentManagement.h"
#include "platform/network/Reachability.h"
#include "tests/support/EngineFixture.h"

namespace adtest {

// There is no default label, so compilers that check enum switches can warn when a new format is
// left out. The "?" after the switch covers a value outside the enumeration.
inline const char* FormatName(ZantraUtils::Models::AdFormat format) {
    switch (format) {
        case ZantraUtils::Models::AdFormat::None:
            return "None";
        case ZantraUtils::Models::AdFormat::Banner:
            return "Banner";
        case ZantraUtils::Models::AdFormat::Interstitial:
            return "Interstitial";
        case ZantraUtils::Models::AdFormat::RewardedVideo:
            return "RewardedVideo";
        case ZantraUtils::Models::AdFormat::Native:
            return "Native";
    }
    return "?";
}
inline const char* ResultName(ZantraAds::AdNetworkResult result) {
    switch (result) {
        case ZantraAds::AdNetworkResult::Fill:
            return "Fill";
        case ZantraAds::AdNetworkResult::NoFill:
            return "NoFill";
        case ZantraAds::AdNetworkResult::Fail:
            return "Fail";
    }
    return "?";
}
// Overloaded on the enum type, so Watch can format request results and user results with the same
// call.
inline const char* ResultName(ZantraAds::AdUserResult result) {
    switch (result) {
        case ZantraAds::AdUserResult::Watched:
            return "Watched";
        case ZantraAds::AdUserResult::Aborted:
            return "Aborted";
        case ZantraAds::AdUserResult::NotAvailable:
            return "NotAvailable";
        case ZantraAds::AdUserResult::Error:
            return "Error";
    }
    return "?";
}

// Records what the advert service tells the backend's session report, in order.
class RecordingReporting : public ZantraAds::ZanAdReporting {
  public:
    void AdStarted() override { calls.push_back("AdStarted"); }
    void AdFinished() override { calls.push_back("AdFinished"); }
    void SaveAdWatched(ZantraUtils::Models::AdFormat format) override {
        calls.push_back(std::string("Watched(") + FormatName(format) + ")");
    }
    // The list of calls gets a fixed word and the data goes into `impressions`, so a test can
    // check the order of calls apart from the contents of each record.
    void SaveAdWatched(const ZantraGM::ImpressionData& data) override {
        impressions.push_back(data);
        calls.push_back("Impression");
    }
    void UpdateEstimatedAdRevenue(double revenue, ZantraUtils::Models::AdFormat format) override {
        // The revenue is kept as a number rather than written into the call text, so tests can
        // compare it with a floating-point tolerance.
        estimates.push_back({revenue, format});
        calls.push_back(std::string("Estimate(") + FormatName(format) + ")");
    }

    struct Estimate {
        double revenue;
        ZantraUtils::Models::AdFormat format;
    };
    std::vector<std::string> calls;
    std::vector<ZantraGM::ImpressionData> impressions;
    std::vector<Estimate> estimates;
};

// One advert object on a test scene, the SDK stand-ins, the settings asset of the running application
// (Android, ids "banner", "inter", "rewarded"), an online device and a backend that has not answered.
class AdEngineTest : public testsupport::EngineTest {
  protected:
    // Used both as the running application's identifier and as the id of its settings entry; the
    // two must stay equal for that entry to be the running application's own.
    static constexpr const char* kAppId = "com.zantra.tondera";
    static constexpr const char* kBanner = "banner";
    static constexpr const char* kInter = "inter";
    static constexpr const char* kRewarded = "rewarded";

    void SetUp() override {
        EngineTest::SetUp();
        // Tests that loop over cases call SetUp again after ResetProcessState on the same fixture
        // object, so whatever the previous pass left in the members has to be cleared by hand.
        events.clear();
        object = nullptr;
        // The interstitial tests measure against this step: a show is due 0.02 s after its start.
        engine::Time::SetFixedDeltaTime(0.02f);
        engine::Application::SetIdentifier(kAppId);
        engine::Application::SetPlatform(engine::RuntimePlatform::Android);
        settings = std::make_shared<ZantraAds::ZantraAdSettings>();
        ZantraAds::ZantraAdApplicationSettings app(kAppId);
        ZantraAds::ZantraAdPlatformSettings android(kBanner, kInter, kRewarded);
        android.Platform = ZantraAds::ZantraAdPlatform::Android;
        // push_back copies its argument, so the platform has to be complete here, and the
        // application likewise on the next line; later changes to the locals would not reach the
        // asset.
        app.Platforms.push_back(android);
        settings->Applications().push_back(app);
        // The lambda reads the `settings` member when the resource is asked for, so a test may
        // edit or replace the asset beforehand. It captures `this` and must not be called once the
        // fixture is gone.
        engine::Resources::Register<ZantraAds::ZantraAdSettings>("ZantraAdSettings",
                                                                 [this] { return settings; });
        reporting = std::make_shared<RecordingReporting>();
        // The fixture keeps its own pointer to the recorder, through which tests read and clear
        // the recorded calls.
        ZantraAds::ZanAdReporting::Install(reporting);
        Online(true);
        // Consent the SDK does not ask for, and none stored: the region decides.
        consent().ScriptStatus(platform::ConsentInformationStatus::NotRequired);
    }

    platform::DefaultAdMediation& sdk() { return platform::DefaultAdMediation::Instance(); }
    platform::DefaultConsentManagement& consent() { return platform::DefaultConsentManagement::Instance(); }

    // What the device's network reports from the next connectivity reading on.
    void Online(bool online) {
        // Changes only the reading. A running engine notices at its next 1 s poll, which Poll
        // covers with 0.05 s to spare.
        platform::DefaultReachability::Instance().Script(online ? platform::NetworkReachability::LocalNetwork
                                                                : platform::NetworkReachability::None);
    }
    // Lets the 1 s connectivity poll see the change.
    void Poll() { RunFor(1.05); }

    // The advert object; with `withWatch` the engine's events are recorded into `events`.
    ZantraAds::ZanAd& MakeEngine(bool withWatch = true) {
        object = &engine::SceneObject::Create("Ads");
        ZantraAds::ZanAd& ad = object->AddComponent<ZantraAds::ZanAd>();
        // Subscribing straight after creation puts the recorder ahead of handlers the engine adds
        // later, and lets it see the first status change. Expected event orders in the tests
        // depend on this.
        if (withWatch) Watch(ad);
        return ad;
    }

    // The handshake's answer, as the backend client applies it.
    static void Handshake(const engine::Json& parameters = engine::Json::object()) {
        // The id is set before the event is raised, so handlers of the handshake can already read
        // it.
        ZantraGM::ZanGm::SetPlayerId(4242);
        ZantraGM::ZanGm::Initialized().Raise(parameters, ZantraGM::ZanGm::GameSettings());
    }

    // Engine started through every gate (online, handshake with region "DE", consent not required),
    // with the SDK answered.
    ZantraAds::ZanAd& StartedEngine(bool banner = true, bool interstitial = true, bool rewarded = true) {
        ZantraAds::ZanAd& ad = MakeEngine();
        // The wanted formats are chosen first, so they are known when the handshake opens the last
        // gate.
        ad.ToggleAds(banner, interstitial, rewarded);
        Handshake({{"countryCode", "DE"}});
        // After two frames the status has passed through 1, 2 and 3 and loads that are not held
        // have answered, so a test normally calls Take next to drop these events.
        RunFrames(2);
        return ad;
    }

    void Watch(ZantraAds::ZanAd& ad) {
        using namespace ZantraAds;
        using F = ZantraUtils::Models::AdFormat;
        // Each delegate below holds a copy of this lambda and with it the fixture pointer, so the
        // advert object must raise no event after the fixture is destroyed.
        auto add = [this](std::string text) { events.push_back(std::move(text)); };
        // Statuses are written as their numeric value, so renumbering the enum changes the
        // expected texts.
        ad.StatusChanged() += engine::Delegate<InitializationStatus>::Wrap(
            [add](InitializationStatus s) { add("Status(" + std::to_string(static_cast<int>(s)) + ")"); });
        ad.AdRequestResult() += engine::Delegate<F, AdNetworkResult>::Wrap([add](F f, AdNetworkResult r) {
            add(std::string("AdRequestResult(") + FormatName(f) + "," + ResultName(r) + ")");
        });
        ad.AdStarted() +=
            engine::Delegate<F>::Wrap([add](F f) { add(std::string("AdStarted(") + FormatName(f) + ")"); });
        ad.AdFinished() += engine::Delegate<F, AdUserResult>::Wrap([add](F f, AdUserResult r) {
            add(std::string("AdFinished(") + FormatName(f) + "," + ResultName(r) + ")");
        });
        ad.RewardedVideoFinished() +=
            engine::Delegate<const std::string&, AdUserResult, const engine::Json&>::Wrap(
                [add](const std::string& reason, AdUserResult r, const engine::Json& p) {
                    // dump() without arguments writes compact JSON: an object gives {"plot":7},
                    // and a request made without parameters gives null.
                    add("RewardedVideoFinished(" + reason + "," + ResultName(r) + "," + p.dump() + ")");
                });
        ad.BannerVisibilityStateChanged() += engine::Delegate<bool>::Wrap(
            [add](bool v) { add(std::string("BannerVisible(") + (v ? "true" : "false") + ")"); });
        ad.RewardedVideoWatchableStateChanged() += engine::Delegate<bool>::Wrap(
            [add](bool v) { add(std::string("Watchable(") + (v ? "true" : "false") + ")"); });
        ad.RewardedVideoStartRequestReceivedLocally() +=
            engine::Delegate<>::Wrap([add] { add("RewardedVideoStartRequestReceivedLocally"); });
        ad.InterstitialStartAttempted() +=
            engine::Delegate<>::Wrap([add] { add("InterstitialStartAttempted"); });
        ad.RewardedAttempted() += engine::Delegate<>::Wrap([add] { add("RewardedAttempted"); });
        ad.StartedToWaitForRewardedVideo() += engine::Delegate<>::Wrap([add] { add("StartedToWait"); });
        ad.StoppedToWaitForRewardedVideo() += engine::Delegate<>::Wrap([add] { add("StoppedToWait"); });
    }

    // The events recorded so far, which are then forgotten.
    std::vector<std::string> Take() {
        // A moved-from vector is valid but its contents are unspecified, so the clear that follows
        // is what guarantees an empty list.
        std::vector<std::string> out = std::move(events);
        events.clear();
        return out;
    }

    std::shared_ptr<ZantraAds::ZantraAdSettings> settings;
    std::shared_ptr<RecordingReporting> reporting;
    // Does not own the scene object; it is valid only until the process state is reset.
    engine::SceneObject* object = nullptr;
    std::vector<std::string> events;
};

}  // namespace adtest
