#pragma once

#include <string>
#include <vector>

#include "ads/analytics/ZanAnalyticsController.h"
#include "ads/attribution/ZanGMAppsFlyerController.h"
#include "ads/controller/ZanAdController.h"
#include "ads/ui/AdUiController.h"
#include "ads/ui/CommonUiController.h"
#include "engine/core/SceneObject.h"
#include "foundation/device/InternetConnectionController.h"
#include "tests/ads/engine/AdEngineFixture.h"
#include "tests/support/ads/AdUiScene.h"

namespace aduitest {

// The facade with a switch in front of its rewarded start: the reasons asked for are kept, and with
// Forward off the request stops here, so that a ready video never starts showing.
class ScriptedAdController : public ZantraAds::ZanAdController {
  public:
    void StartRewarded(const std::string& reason, const Parameters& parameters = Parameters()) override {
        Reasons.push_back(reason);
        if (Forward) ZanAdController::StartRewarded(reason, parameters);
    }
    bool Forward = true;
    std::vector<std::string> Reasons;
};

// The advert screens' scene, the advert engine and facade started through every gate (online, handshake,
// SDK answered), and the two interface controllers listening.
class AdUiTest : public adtest::AdEngineTest {
  protected:
    static constexpr double kAnimation = 0.35;  // longer than any view animation

    void SetUp() override {
        AdEngineTest::SetUp();
        scene = &testsupport::ads::LoadAdUiScene();
        ZantraAds::CommonUiController::Initialize();
        ZantraAds::AdUiController::Initialize();
    }

    // With `rewardedLoads` off the first rewarded load waits for CompleteLoad.
    ScriptedAdController& MakeAds(bool rewardedLoads = true) {
        if (!rewardedLoads) sdk().ScriptLoad(kRewarded, platform::DefaultAdMediation::LoadOutcome::Hold());
        MakeEngine(false);
        facade = &object->AddComponent<ScriptedAdController>();
        RunFrames(1);
        Handshake({{"countryCode", "DE"}});
        RunFrames(2);
        return *facade;
    }

    // Opens an overlay as a caller would (refused while one is up) and lets its animation end.
    void OpenOverlay(const std::string& contentType) {
        scene->Overlays->Open(contentType);
        RunFor(kAnimation);
    }
    void CloseOverlay() {
        scene->Overlays->Close();
        RunFor(kAnimation);
    }

    // The connectivity flag as the watch would set it.
    static void Connected(bool connected) {
        ZantraUtils::InternetConnectionController::SetHasConnection(connected);
    }

    testsupport::ads::AdUiScene* scene = nullptr;
    ScriptedAdController* facade = nullptr;
};

}  // namespace aduitest
