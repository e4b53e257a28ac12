/*
 * Drives the static functions of ZanGmIDFAController and watches them through three channels: the
 * events they raise, the keys they leave in Prefs, and the callbacks they run. Server settings
 * enter as JSON through the shared ZanGmRemoteSettings and decide whether a request is recorded,
 * ignored or turned into an event for a custom prompt. The fixture subscribes to the controller's
 * events before a test body runs, so an unexpected event shows up as a count or a list entry.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "backend/identity/ZanGmIDFAController.h"
#include "backend/remote/ZanGmRemoteSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/prefs/Prefs.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Prefs;
using ZantraGM::IDFAAuthorizationStatus;
using ZantraGM::ZanGmIDFAController;
using ZantraGM::ZanGmRemoteSettings;

class ZanGmIDFAControllerTest : public testsupport::EngineTest {
  protected:
    // The base set-up runs first, and the subscriptions follow it so that they are made on the
    // state it leaves behind.
    void SetUp() override {
        EngineTest::SetUp();
        // Every event of the controller, recorded, so that a test sees anything raised.
        ZanGmIDFAController::AuthorizationStatusChanged().Subscribe(statusHandler_);
        ZanGmIDFAController::IDFACustomUiAuthorizationInitiated().Subscribe(customHandler_);
        ZanGmIDFAController::IDFANativeUiAuthorizationInitiated().Subscribe(nativeHandler_);
    }

    // Goes through the same shared settings object that the controller consults, so the order of
    // this call and Initialize is part of what a test checks.
    static void ReceiveServerSettings(const char* json) {
        ZanGmRemoteSettings::Shared()->ReceiveSettingsText(json);
    }

    // The handlers below capture this and write to these members, so they may only fire while the
    // fixture is alive.
    int statusRaised_ = 0;
    int nativeRaised_ = 0;
    std::vector<std::pair<bool, bool>> customRaised_;
    engine::Event<IDFAAuthorizationStatus>::Handler statusHandler_ =
        engine::Event<IDFAAuthorizationStatus>::Handler::Wrap(
            [this](IDFAAuthorizationStatus) { ++statusRaised_; });
    engine::Event<bool, bool>::Handler customHandler_ = engine::Event<bool, bool>::Handler::Wrap(
        [this](bool atStart, bool isInitial) { customRaised_.emplace_back(atStart, isInitial); });
    engine::Event<bool, bool, int>::Handler nativeHandler_ =
        engine::Event<bool, bool, int>::Handler::Wrap([this](bool, bool, int) { ++nativeRaised_; });
};

TEST_F(ZanGmIDFAControllerTest, AndroidNeedsNoAuthorisationAndRunsCallbacksAtOnce) {
    EXPECT_FALSE(ZanGmIDFAController::IsAuthorizationNeeded());
    EXPECT_EQ(ZanGmIDFAController::IDFAAuthorizationStatus(), IDFAAuthorizationStatus::NotNecessary);

    int runs = 0;
    // With no authorisation needed the callback runs inside this call, before it returns, and is
    // then dropped: the ExecuteCallback that follows leaves runs at 1.
    ZanGmIDFAController::TryToInitiateAuthorization(true, false, [&runs] { ++runs; });
    EXPECT_EQ(runs, 1);
    ZanGmIDFAController::ExecuteCallback();  // nothing is left waiting
    EXPECT_EQ(runs, 1);
    // An empty callback is a valid argument and must not be invoked.
    ZanGmIDFAController::TryToInitiateAuthorization(true, true, nullptr);

    // A callback that hands in the next one keeps it for the next decision.
    int inner = 0;
    // The nested call is made while the outer callback is still running. The outer callback takes
    // runs from 1 to 2, and inner is already 1 when the outer call returns, with no further
    // ExecuteCallback.
    ZanGmIDFAController::TryToInitiateAuthorization(false, false, [&] {
        ++runs;
        ZanGmIDFAController::TryToInitiateAuthorization(false, false, [&inner] { ++inner; });
    });
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(inner, 1);

    EXPECT_EQ(ZanGmIDFAController::IDFAAuthorizationStatus(), IDFAAuthorizationStatus::NotNecessary);
    EXPECT_EQ(statusRaised_, 0);
    EXPECT_EQ(nativeRaised_, 0);
    EXPECT_TRUE(customRaised_.empty());
    EXPECT_FALSE(ZanGmIDFAController::IDFAAuthorizationRequested());
}

// The default of -1 separates a missing key from a stored 0, so reading 1 proves that the request
// was written. A second request with other arguments leaves the 1 in place, and neither call
// raises a status or native event.
TEST_F(ZanGmIDFAControllerTest, RequestIsRecordedOnceWhileEnabled) {
    ZanGmIDFAController::Initialize();
    ZanGmIDFAController::RequestAuthorization(true, true);
    EXPECT_TRUE(ZanGmIDFAController::IDFAAuthorizationRequested());
    EXPECT_EQ(Prefs::GetInt("idfaAuthorizationRequested", -1), 1);
    ZanGmIDFAController::RequestAuthorization(false, false);
    EXPECT_EQ(Prefs::GetInt("idfaAuthorizationRequested", -1), 1);
    EXPECT_EQ(statusRaised_ + nativeRaised_, 0);
}

// The switch arrives after Initialize and must still take effect on the next request. HasKey is
// stricter than the getter: it shows that not even a 0 was written.
TEST_F(ZanGmIDFAControllerTest, RequestIsIgnoredWhenTheServerSwitchesItOff) {
    ZanGmIDFAController::Initialize();
    ReceiveServerSettings(R"({"idfaAuthorizationEnabled":false})");
    ZanGmIDFAController::RequestAuthorization(true, true);
    EXPECT_FALSE(ZanGmIDFAController::IDFAAuthorizationRequested());
    EXPECT_FALSE(Prefs::HasKey("idfaAuthorizationRequested"));
}

TEST_F(ZanGmIDFAControllerTest, TriggerAsksAtOnceOrOpensTheGamesOwnPrePrompt) {
    ZanGmIDFAController::TriggerRequestAuthorization(true, true);
    EXPECT_TRUE(customRaised_.empty());
    EXPECT_TRUE(ZanGmIDFAController::IDFAAuthorizationRequested());

    // Clears the flag recorded by the first half; otherwise the last check could not tell whether
    // the second trigger recorded a request of its own.
    Prefs::DeleteAll();
    ReceiveServerSettings(R"({"idfaAuthorizationWithCustomUi":true})");
    ZanGmIDFAController::TriggerRequestAuthorization(true, false);
    // With the custom prompt on, the two arguments are passed to the event in order and the
    // request itself stays unrecorded.
    EXPECT_EQ(customRaised_, (std::vector<std::pair<bool, bool>>{{true, false}}));
    EXPECT_FALSE(ZanGmIDFAController::IDFAAuthorizationRequested());
}

TEST_F(ZanGmIDFAControllerTest, SettingsAreMadeAfterTheFirstSceneHasLoaded) {
    // Server values that are already held reach the settings when they are made.
    ReceiveServerSettings(R"({"idfaAuthorizationWithCustomUi":true})");
    // An empty scene is enough, since the test depends only on its being loaded.
    engine::SceneManager::RegisterScene("Boot", [](engine::Scene&) {});
    ZanGmIDFAController::RegisterInitialization();
    ZanGmIDFAController::RegisterInitialization();
    engine::Engine::Boot("Boot");
    ZanGmIDFAController::TriggerRequestAuthorization(false, true);
    // Registration was done twice, yet a single trigger gives a single event. That event also
    // proves that the server value received before Boot was picked up.
    EXPECT_EQ(customRaised_, (std::vector<std::pair<bool, bool>>{{false, true}}));
}

TEST_F(ZanGmIDFAControllerTest, StoredCountersReadZeroWhenMissing) {
    EXPECT_EQ(ZanGmIDFAController::IDFAAuthorizationTotalTryCount(), 0);
    EXPECT_FALSE(ZanGmIDFAController::IDFAAuthorizationInGameInitialShown());
    ZanGmIDFAController::SetIDFAAuthorizationTotalTryCount(4);
    ZanGmIDFAController::SetIDFAAuthorizationInGameInitialShown(true);
    EXPECT_EQ(Prefs::GetInt("idfaAuthorizationTotalTryCount"), 4);
    EXPECT_EQ(Prefs::GetInt("idfaAuthorizationInGameInitialShown"), 1);
    // Only a stored 1 has been shown to read as true; 2 must read as false, so the flags are not
    // plain non-zero tests.
    Prefs::SetInt("idfaAuthorizationInGameInitialShown", 2);
    Prefs::SetInt("idfaAuthorizationRequested", 2);
    EXPECT_FALSE(ZanGmIDFAController::IDFAAuthorizationInGameInitialShown());
    EXPECT_FALSE(ZanGmIDFAController::IDFAAuthorizationRequested());
}

}  // namespace
