/*
 * Builds tracker requests and checks them at three depths: the request object alone, a
 * frame-driven exchange with a scripted client, and a real transfer to a loopback server. In each
 * case a common form is made first, extra fields are appended to it, and the path's settings are
 * joined to it when the request is created. The scripted exchange shows a coroutine suspending on
 * the request and resuming in a later frame. The loopback exchange adds an encrypted field and
 * decrypts what the server received, so encoding losses on the way would show.
 */
#include "backend/net/ZanGmRequests.h"

#include <gtest/gtest.h>

#include <string>

#include "backend/net/ExtensionMethods.h"
#include "backend/net/ZanGmHelper.h"
#include "backend/net/ZanGmSecurity.h"
#include "engine/core/SceneObject.h"
#include "platform/http/HttpClient.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/backend/BackendAnswers.h"
#include "tests/support/backend/LoopbackServer.h"

namespace {

using platform::HttpForm;
using ZantraGM::TrackerPath;
using ZantraGM::ZanGmRequests;

class ZanGmRequestsTest : public testsupport::EngineTest {};

TEST_F(ZanGmRequestsTest, TheCommonFormCarriesVersionKeyAndGameFirst) {
    HttpForm beforeHandshake = ZanGmRequests::CreateRequest("component-key", 42);
    // Vectors compare position by position, so this fixes the order of the fields as well as their
    // values.
    const std::vector<HttpForm::Field> expected = {
        {"clientApiVersion", "1.3"}, {"secretKey", "component-key"}, {"gameId", "42"}};
    EXPECT_EQ(beforeHandshake.Fields(), expected);

    HttpForm afterHandshake = ZanGmRequests::CreateRequest("tok+en/=", 42);
    // This id is 2^53 + 1, which a double cannot hold: passed through one, it would come out as
    // 9007199254740992.
    afterHandshake.AddField("playerId", std::int64_t{9007199254740993});
    // The token's '+', '/' and '=' must become %2B, %2F and %3D; a bare '+' in a form is read back
    // as a space.
    EXPECT_EQ(afterHandshake.Encode(),
              "clientApiVersion=1.3&secretKey=tok%2Ben%2F%3D&gameId=42&playerId=9007199254740993");
    // Each call makes a new form.
    EXPECT_EQ(ZanGmRequests::CreateRequest("k", 1).Fields().size(), 3u);
}

TEST_F(ZanGmRequestsTest, EachTrackerPathCarriesItsTransportSettings) {
    struct Case {
        const TrackerPath& path;
        int timeout;
        bool chunked;
        bool expectContinue;
    };
    // Rows with def expect the client's default, which is why the loop reads the effective timeout
    // and not the stored one.
    const int def = platform::HttpRequest::DefaultTimeoutSeconds;
    const Case cases[] = {
        {ZanGmRequests::Initialize, 5, false, false},
        {ZanGmRequests::SetPlayerProperty, def, false, true},
        {ZanGmRequests::DeleteRemotePlayerData, def, false, true},
        {ZanGmRequests::UpdateSessionData, 10, false, false},
        {ZanGmRequests::UpdateSessionDataSuccess, 10, false, false},
        {ZanGmRequests::UpdateSession, def, false, false},
        {ZanGmRequests::UpdatePlayerAppsFlyerAttributes, 10, false, false},
        {ZanGmRequests::UpdatePlayerPushAttributes, 10, false, false},
        {ZanGmRequests::UpdatePlayerAdvertiserId, 10, false, false},
        {ZanGmRequests::UpdatePlayerProgress, 30, false, false},
        {ZanGmRequests::Performance, def, false, false},
    };
    // One const form serves all the requests, so each must end up with the same fields in the same
    // order.
    const HttpForm form = ZanGmRequests::CreateRequest("k", 1);
    for (const auto& c : cases) {
        auto request = ZanGmRequests::CreatePost("https://gm.example/tracker", c.path, form);
        EXPECT_EQ(request->Url(), "https://gm.example/tracker" + std::string(c.path.Path));
        EXPECT_EQ(request->Method(), platform::HttpMethod::Post);
        EXPECT_EQ(request->EffectiveTimeoutSeconds(), c.timeout) << c.path.Path;
        EXPECT_EQ(request->ChunkedTransfer(), c.chunked) << c.path.Path;
        EXPECT_EQ(request->UseHttpContinue(), c.expectContinue) << c.path.Path;
        EXPECT_EQ(request->Fields(), form.Fields());
        // Creating a request does not start it; sending is a separate step.
        EXPECT_FALSE(request->IsSent());
    }
    // The optional last argument replaces the path's own timeout: Initialize normally has 5
    // seconds, the retry has 10.
    auto retry = ZanGmRequests::CreatePost("t", ZanGmRequests::Initialize, form,
                                           ZanGmRequests::InitializeRetryTimeoutSeconds);
    EXPECT_EQ(retry->Timeout(), 10);

    auto time = ZanGmRequests::CreateServerTimeRequest("https://gm.example", 7);
    EXPECT_EQ(time->Method(), platform::HttpMethod::Get);
    EXPECT_EQ(time->Url(), "https://gm.example/getServerTime");
    EXPECT_EQ(time->Timeout(), 7);
    const std::vector<std::pair<std::string, std::string>> headers = {{"Content-Type", "application/json"}};
    EXPECT_EQ(time->Headers(), headers);
}

// A sender as the client's parts write one: post, await without blocking, then judge the answer.
class Sender : public engine::Behaviour {
  public:
    // Stays -1 until the routine has resumed, so a test can tell "still waiting" from any real
    // frame number.
    int awaitedInFrame = -1;
    bool accepted = false;
    long responseCode = 0;
    engine::Json result;

    // The pointer is taken by value, so the coroutine's frame shares ownership of the request
    // across the suspension. A reference to the caller's temporary would dangle after the first
    // co_await.
    engine::Routine Send(std::shared_ptr<platform::HttpRequest> request) {
        engine::Wait done = ZantraGM::ExtensionMethods::GetAwaiter(request);
        co_await std::move(done);
        awaitedInFrame = engine::Time::FrameCount();
        responseCode = request->ResponseCode();
        // The body is looked at only after a 200; with any other code the check stops early and
        // result keeps its empty value.
        accepted = responseCode == 200 && ZantraGM::ZanGmHelper::TryGetServerResult(request->Text(), result);
    }
};

TEST_F(ZanGmRequestsTest, ASenderAwaitsItsScriptedAnswerAndChecksIt) {
    auto& client = platform::DefaultHttpClient::Instance();
    // The answer has to be scripted before the routine starts, because the request goes out from
    // there.
    client.Script("/tracker/initialize", platform::HttpResponse::Answer(
                                             200, testsupport::backend::ServerAnswer(0, {{"playerId", 77}})));
    auto& sender = engine::SceneObject::Create("Sender").AddComponent<Sender>();
    HttpForm form = ZanGmRequests::CreateRequest("k", 3);
    form.AddField("platform", 2);
    // The .invalid domain is reserved and never resolves, so a 200 can only come from the script.
    engine::Routines::Start(sender, sender.Send(ZanGmRequests::CreatePost("https://gm.invalid/tracker",
                                                                          ZanGmRequests::Initialize, form)));
    // Start has run the routine no further than its co_await.
    EXPECT_EQ(sender.awaitedInFrame, -1);
    // Three frames are run although one is enough, so a late resumption would be recorded as 2 or
    // 3.
    RunFrames(3);
    // Handed over at the start of the first frame, and the routine goes on in that frame.
    EXPECT_EQ(sender.awaitedInFrame, 1);
    EXPECT_EQ(sender.responseCode, 200);
    EXPECT_TRUE(sender.accepted);
    EXPECT_EQ(sender.result["playerId"], 77);

    const auto calls = client.CallsTo("/initialize");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].TimeoutSeconds, 5);
    EXPECT_FALSE(calls[0].ChunkedTransfer);
    EXPECT_FALSE(calls[0].UseHttpContinue);
    // Field gives a pointer, so its presence is asserted before the next line dereferences it; the
    // integer 2 arrives as the text "2".
    ASSERT_NE(calls[0].Field("platform"), nullptr);
    EXPECT_EQ(*calls[0].Field("platform"), "2");
}

// An envelope in a form field survives the form encoding and a real transfer unchanged.
TEST_F(ZanGmRequestsTest, AnEnvelopeFieldCrossesTheWireIntact) {
    testsupport::backend::LoopbackServer server;
    server.Answer("/tracker/updateSessionData", {200, testsupport::backend::ServerAnswer(0)});
    // Sixteen characters make the 16 bytes that the envelope's AES-128 key needs.
    const std::string keyText = "tNd7Rq2ktoken-wi";
    const std::vector<std::uint8_t> key(keyText.begin(), keyText.end());
    const std::string payload = R"({"impressionDataList":[{"k":"42_1000","d":30,"i":"{}","r":"","c":0}]})";
    HttpForm form = ZanGmRequests::CreateRequest("token-with+/=", 3);
    // The envelope contains base64 text, whose '+', '/' and '=' are the characters that form
    // encoding has to protect.
    form.AddField("sessionData", ZantraGM::ZanGmSecurity::Encrypt(payload, key));
    auto request =
        ZanGmRequests::CreatePost(server.BaseUrl() + "/tracker", ZanGmRequests::UpdateSessionData, form);
    request->Send();
    // The transfer finishes while frames are being run, so the response may only be read after
    // this wait succeeds.
    ASSERT_TRUE(testsupport::backend::PumpFramesUntil([&] { return request->IsDone(); }));
    EXPECT_EQ(request->ResponseCode(), 200);

    const auto received = server.Requests();
    ASSERT_EQ(received.size(), 1u);
    ASSERT_NE(received[0].Field("sessionData"), nullptr);
    // Decrypting what the server received is a strict check: a single changed character would
    // spoil the base64 or the cipher text.
    EXPECT_EQ(ZantraGM::ZanGmSecurity::Decrypt(*received[0].Field("sessionData"), key), payload);
    EXPECT_EQ(*received[0].Field("secretKey"), "token-with+/=");
}

}  // namespace
