/*
 * Covers three uploads meant to succeed once per install: attribution, push token and advertising
 * id. A call starts the upload, which waits for the handshake, sends its fields and, on success,
 * sets a flag in the preferences that blocks later calls, even after a restart. A failure logs an
 * error and tries again after 10 s. Because the uploads advance with simulated frames, tests run a
 * few frames before looking at the recorded calls.
 */
#include <string>

#include "backend/identity/ZanGmConfig.h"
#include "tests/backend/reporting/ReportingFixture.h"

namespace reportingtest {
namespace {

using platform::HttpResponse;
using testsupport::backend::ServerAnswer;

constexpr const char* kAdvertisingId = "38400000-8cf0-11bd-b23e-10b96e40000d";

// The facade after the handshake; the three once-per-install uploads.
class FacadeTest : public ReportingTest {
  protected:
    void SetUp() override {
        // The conversion data and the advertising id are in place before the reporting is made, so
        // the uploads have something to send.
        ReportingTest::SetUp();
        ZanGmConfig::SetConversionData(R"({"af_status":"Organic"})");
        ZanGmConfig::SetAdvertisingId(kAdvertisingId);
        MakeReporting();
        Handshake();
        OpenGate();
        RunFrames(1);
        // Drops the calls made during start-up, so the tests count just their own.
        Http().ClearCalls();
    }
};

// Which answers count as success differs per upload: the advertising id needs only the status.
TEST_F(FacadeTest, EachUploadHasItsOwnSuccessRule) {
    struct Upload {
        const char* path;
        // A plain function pointer is enough, as the lambdas in the table capture nothing.
        void (*start)(ZanGmReporting&);
        bool (*flag)();
        const char* failureLine;
    };
    const Upload uploads[] = {
        {"/updatePlayerAppsFlyerAttributes", [](ZanGmReporting& r) { r.UpdatePlayerAttribution(); },
         &ZanGmConfig::IsAttributionUpdated, "UpdatePlayerAppsFlyerAttribution FAILED!\nresponseCode: "},
        {"/updatePlayerPushAttributes", [](ZanGmReporting& r) { r.UpdatePushToken("push-token", "signal"); },
         &ZanGmConfig::IsPushTokenSent, "Push Attributes Update FAILED!\nresponseCode: "},
        {"/updatePlayerAdvertiserId", [](ZanGmReporting& r) { r.UpdatePlayerAdvertisingId(false); },
         &ZanGmConfig::IsAdvertisingIdUpdated, "Player Advertising Id could NOT be updated! Retrying..."},
    };
    struct Reply {
        HttpResponse response;
        // Differs from the next field for a 200 that carries 3 or is not JSON: the checked uploads
        // refuse both, the advertising id accepts them.
        bool acceptedByChecked;  // attribution and push token
        bool acceptedByStatus;   // advertising id
    };
    const Reply answers[] = {
        {HttpResponse::Answer(200, ServerAnswer(0)), true, true},
        {HttpResponse::Answer(200, ServerAnswer(3)), false, true},
        {HttpResponse::Answer(200, "not json"), false, true},
        {HttpResponse::Answer(500, ServerAnswer(0)), false, false},
        {HttpResponse::TimedOut(), false, false},
    };
    for (const auto& upload : uploads) {
        for (const auto& answer : answers) {
            SCOPED_TRACE(std::string(upload.path) + " " + std::to_string(answer.response.ResponseCode) + " " +
                         answer.response.Text);
            // The previous round ended with a flag set, which would keep this round's upload from
            // starting.
            engine::Prefs::DeleteKey("gmIsAttributionUpdated");
            engine::Prefs::DeleteKey("gmIsPushTokenSent");
            engine::Prefs::DeleteKey("gmAdvertisingIdUpdated");
            // The error count below must cover this round alone.
            engine::Log::ClearEntries();
            Http().ClearCalls();
            Answer(upload.path, answer.response);

            upload.start(*reporting_);
            RunFrames(3);
            ASSERT_EQ(Calls(upload.path).size(), 1u);
            const bool accepted = std::string(upload.path) == "/updatePlayerAdvertiserId"
                                      ? answer.acceptedByStatus
                                      : answer.acceptedByChecked;
            EXPECT_EQ(upload.flag(), accepted);
            EXPECT_EQ(engine::Log::Count(engine::LogType::Error, upload.failureLine), accepted ? 0u : 1u);

            // A failure tries again after 10 s; then a good answer settles it.
            Answer(upload.path, HttpResponse::Answer(200, ServerAnswer(0)));
            RunFor(10.2);
            // An accepted upload is not repeated in the 10 s that follow; a refused one is sent a
            // second time.
            EXPECT_EQ(Calls(upload.path).size(), accepted ? 1u : 2u);
            // Both paths end with the flag set, so no retry is left to run into the next round.
            EXPECT_TRUE(upload.flag());
        }
    }
}

TEST_F(FacadeTest, UploadsCarryTheirFields) {
    reporting_->UpdatePlayerAttribution();
    reporting_->UpdatePushToken("push-token", "signal-id");
    reporting_->UpdatePlayerAdvertisingId(true);
    RunFrames(3);
    const auto attribution = Calls("/updatePlayerAppsFlyerAttributes").at(0);
    EXPECT_EQ(*attribution.Field("playerId"), "42");
    // The stored conversion data is sent as it stands, not rebuilt.
    EXPECT_EQ(*attribution.Field("conversionData"), R"({"af_status":"Organic"})");
    EXPECT_EQ(attribution.TimeoutSeconds, 10);
    EXPECT_FALSE(attribution.UseHttpContinue);
    const auto push = Calls("/updatePlayerPushAttributes").at(0);
    EXPECT_EQ(*push.Field("pushToken"), "push-token");
    // Field gives a null pointer for a field the request does not have: the second argument is not
    // sent under this name.
    EXPECT_EQ(push.Field("oneSignalId"), nullptr);
    EXPECT_EQ(*Calls("/updatePlayerAdvertiserId").at(0).Field("advertiserId"), kAdvertisingId);
}

TEST_F(FacadeTest, AnAttributionAnswerStoresOnlyTheReferencesItHolds) {
    // Set beforehand to show that a reference missing from the answer leaves the stored value
    // alone.
    ZanGmConfig::SetRefCampaign("earlier-campaign");
    Answer("/updatePlayerAppsFlyerAttributes",
           HttpResponse::Answer(200, ServerAnswer(0, {{"refSource", "social"}})));
    reporting_->UpdatePlayerAttribution();
    RunFrames(3);
    EXPECT_EQ(ZanGmConfig::RefSource(), "social");
    EXPECT_EQ(ZanGmConfig::RefCampaign(), "earlier-campaign");
    // A missing reference does not create an empty entry either.
    EXPECT_FALSE(engine::Prefs::HasKey("gmRefAdGroup"));
    EXPECT_EQ(ZanGmReporting::AppsFlyerAttributionParameters()["refSource"], "social");
}

TEST_F(FacadeTest, UploadsEndSilentlyWithoutWhatTheySend) {
    ZanGmConfig::SetConversionData("");
    ZanGmConfig::SetAdvertisingId(std::string(ZanGmConfig::ZeroAdvertisingId));
    reporting_->UpdatePlayerAttribution();
    reporting_->UpdatePlayerAdvertisingId(true);
    reporting_->UpdatePushToken("", "signal");
    // Longer than the 10 s retry delay, so a retry planned by one of these calls would show up as
    // a request.
    RunFor(11.0);
    EXPECT_TRUE(Http().Calls().empty());
    // The empty token is the one case that is logged, and once: it is refused at the call and not
    // tried again.
    EXPECT_EQ(engine::Log::Count(engine::LogType::Error, "Push token can NOT be empty"), 1u);
}

TEST_F(FacadeTest, TheFlagsKeepEachUploadToOncePerInstallAcrossRestarts) {
    Answer("/updatePlayerAppsFlyerAttributes", HttpResponse::Answer(200, ServerAnswer(0)));
    Answer("/updatePlayerPushAttributes", HttpResponse::Answer(200, ServerAnswer(0)));
    Answer("/updatePlayerAdvertiserId", HttpResponse::Answer(200, ServerAnswer(0)));
    reporting_->UpdatePlayerAttribution();
    reporting_->UpdatePushToken("push-token", "signal");
    reporting_->UpdatePlayerAdvertisingId(false);
    RunFrames(3);
    EXPECT_EQ(Http().Calls().size(), 3u);

    // The flags are in the preferences and outlast the restart, whereas the reporting object has
    // to be made again.
    Restart();
    MakeReporting();
    Handshake();
    OpenGate();
    RunFrames(2);
    // Leaves out whatever the second start sent by itself.
    Http().ClearCalls();
    reporting_->UpdatePlayerAttribution();
    reporting_->UpdatePushToken("push-token", "signal");
    reporting_->UpdatePlayerAdvertisingId(false);
    RunFrames(3);
    EXPECT_TRUE(Http().Calls().empty());

    // A newly granted tracking authorisation sends the advertising id again all the same.
    reporting_->UpdatePlayerAdvertisingId(true);
    RunFrames(3);
    EXPECT_EQ(Calls("/updatePlayerAdvertiserId").size(), 1u);
}

TEST_F(FacadeTest, AdvertisingIdNoticeUploadsInTheFirstSessionOnly) {
    // The fixture's config must still be in the install's first run, or the upload below would
    // prove nothing.
    ASSERT_TRUE(config_->IsFirstSession());
    reporting_->OnAdvertisingIdReceived();
    RunFrames(3);
    EXPECT_EQ(Calls("/updatePlayerAdvertiserId").size(), 1u);

    Restart();  // a later session: the install's first run is over
    // With the flag cleared, the once-per-install rule no longer blocks the upload, so the session
    // check alone accounts for the empty result.
    ZanGmConfig::SetIsAdvertisingIdUpdated(false);
    MakeReporting();
    Handshake();
    OpenGate();
    ASSERT_FALSE(config_->IsFirstSession());
    reporting_->OnAdvertisingIdReceived();
    RunFrames(3);
    EXPECT_TRUE(Calls("/updatePlayerAdvertiserId").empty());
}

TEST_F(FacadeTest, UploadsBeforeTheHandshakeWaitForIt) {
    // SetUp has already done a handshake; the restart gives a process that has not.
    Restart();
    ZanGmConfig::SetAdvertisingId(kAdvertisingId);
    MakeReporting();
    reporting_->UpdatePushToken("push-token", "signal");
    reporting_->UpdatePlayerAdvertisingId(false);
    RunFrames(3);
    EXPECT_TRUE(Http().Calls().empty());
    Handshake();
    // Neither upload is called for again: both were waiting and go out after the handshake.
    RunFrames(3);
    EXPECT_EQ(Calls("/updatePlayerPushAttributes").size(), 1u);
    EXPECT_EQ(Calls("/updatePlayerAdvertiserId").size(), 1u);
}

}  // namespace
}  // namespace reportingtest
