/*
 * Drives HTTP requests against a loopback server and against scripted answers, checking both what
 * goes over the wire and how results come back. A request is built with Post or Get, configured,
 * then sent; the transfer runs off the main thread, and its result is handed over only while
 * frames are pumped. The default client records the calls sent and holds the scripts, and an
 * engine reset clears its record and abandons running transfers. Tests that use the server
 * therefore pump frames until IsDone, while scripted ones need a single frame.
 */
#include "platform/http/HttpClient.h"

#include <chrono>
#include <string>
#include <thread>

#include "tests/support/EngineFixture.h"
#include "tests/support/backend/LoopbackServer.h"

namespace {

using platform::HttpResult;
using testsupport::backend::LoopbackAnswer;
using testsupport::backend::LoopbackServer;
using testsupport::backend::PumpFramesUntil;

class HttpClientTest : public testsupport::EngineTest {
  protected:
    // The values contain "+", "/", "=", "&", a space and a two-byte UTF-8 character, all of which
    // would be damaged if sent without form encoding.
    static platform::HttpForm SampleForm() {
        platform::HttpForm form;
        form.AddField("clientApiVersion", "1.3").AddField("secretKey", "a+b/c==").AddField("gameId", 7);
        form.AddField("text", "caf\xC3\xA9 & co");
        return form;
    }
};

TEST_F(HttpClientTest, AFormPostReachesTheServerAndItsAnswerArrivesOnTheMainThreadInAFrame) {
    LoopbackServer server;
    server.Answer("/tracker/initialize", LoopbackAnswer{200, R"({"ServerReturnCode":0})"});

    auto request = platform::HttpRequest::Post(server.BaseUrl() + "/tracker/initialize", SampleForm());
    // Both switches must be set before Send. They keep the Transfer-Encoding and Expect headers
    // off the request, as checked further down.
    request->SetChunkedTransfer(false);
    request->SetUseHttpContinue(false);
    std::thread::id completedOn;
    int completions = 0;
    request->Completed().Subscribe(engine::Delegate<>::Wrap([&, request] {
        // Records the thread that runs the handler, so it can be compared with the thread pumping
        // the frames.
        completedOn = std::this_thread::get_id();
        ++completions;
        EXPECT_TRUE(request->IsDone());
    }));
    request->Send();
    request->Send();  // goes out once

    // The answer is taken in on a worker thread but only handed over in a frame.
    ASSERT_TRUE(server.WaitForRequests(1, std::chrono::seconds(10)));
    EXPECT_FALSE(request->IsDone());
    ASSERT_TRUE(PumpFramesUntil([&] { return request->IsDone(); }));
    // Send was called twice, yet there is one completion, one request at the server and one
    // recorded call.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(completedOn, std::this_thread::get_id());
    EXPECT_EQ(request->Result(), HttpResult::Success);
    EXPECT_EQ(request->ResponseCode(), 200);
    EXPECT_EQ(request->Text(), R"({"ServerReturnCode":0})");
    EXPECT_EQ(request->Error(), "");

    const auto received = server.Requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].Method, "POST");
    EXPECT_EQ(received[0].Path, "/tracker/initialize");
    EXPECT_EQ(received[0].Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_FALSE(received[0].HasHeader("Expect"));
    EXPECT_FALSE(received[0].HasHeader("Transfer-Encoding"));
    // The server's decoded fields equal the form's own, in the same order, so the special
    // characters survived the round trip.
    EXPECT_EQ(received[0].Fields, SampleForm().Fields());

    const auto& calls = platform::DefaultHttpClient::Instance().Calls();
    ASSERT_EQ(calls.size(), 1u);
    // No time-out was set on this request, so the record shows the default.
    EXPECT_EQ(calls[0].TimeoutSeconds, platform::HttpRequest::DefaultTimeoutSeconds);
}

TEST_F(HttpClientTest, TransportSwitchesChangeWhatGoesOnTheWire) {
    LoopbackServer server;
    server.Answer("/chunked", LoopbackAnswer{200, "ok"});
    server.Answer("/continue", LoopbackAnswer{200, "ok"});
    server.Answer("/time", LoopbackAnswer{200, R"({"timestamp":"1000"})"});

    auto chunked = platform::HttpRequest::Post(server.BaseUrl() + "/chunked", SampleForm());
    chunked->SetChunkedTransfer(true);
    chunked->SetUseHttpContinue(false);
    // Neither switch is touched here, so the Expect header found on this request below shows that
    // it is on by default.
    auto withContinue = platform::HttpRequest::Post(server.BaseUrl() + "/continue", SampleForm());
    auto get = platform::HttpRequest::Get(server.BaseUrl() + "/time");
    get->SetRequestHeader("Content-Type", "application/json");
    // All three are in flight together and may reach the server in any order, which is why the
    // checks below go by path and not by index.
    for (auto& r : {chunked, withContinue, get}) r->Send();
    ASSERT_TRUE(
        PumpFramesUntil([&] { return chunked->IsDone() && withContinue->IsDone() && get->IsDone(); }));

    for (auto& r : {chunked, withContinue, get}) EXPECT_EQ(r->Result(), HttpResult::Success) << r->Error();
    EXPECT_EQ(get->Text(), R"({"timestamp":"1000"})");
    for (const auto& received : server.Requests()) {
        if (received.Path == "/chunked") {
            EXPECT_EQ(received.Header("Transfer-Encoding"), "chunked");
            EXPECT_EQ(received.Fields, SampleForm().Fields());
        } else if (received.Path == "/continue") {
            EXPECT_EQ(received.Header("Expect"), "100-continue");
            EXPECT_EQ(received.Fields, SampleForm().Fields());
        } else {
            EXPECT_EQ(received.Method, "GET");
            EXPECT_EQ(received.Header("Content-Type"), "application/json");
        }
    }
}

TEST_F(HttpClientTest, ErrorStatusesKeepTheirBodyAndRefusedConnectionsReportAnError) {
    LoopbackServer server;
    server.Answer("/broken", LoopbackAnswer{500, R"({"ServerReturnCode":5})"});
    auto failed = platform::HttpRequest::Post(server.BaseUrl() + "/broken", SampleForm());
    // No answer is set up for this path, and the server replies with 404.
    auto missing = platform::HttpRequest::Get(server.BaseUrl() + "/nothing-here");
    // A port that was just free: the connection is refused.
    std::string closedUrl;
    {
        // The address has to be read while this server exists; leaving the block destroys it and
        // frees the port.
        LoopbackServer gone;
        closedUrl = gone.BaseUrl() + "/x";
    }
    auto refused = platform::HttpRequest::Get(closedUrl);
    for (auto& r : {failed, missing, refused}) r->Send();
    ASSERT_TRUE(PumpFramesUntil([&] { return failed->IsDone() && missing->IsDone() && refused->IsDone(); }));

    // The server did answer, so status code and body remain readable: 500 is a ProtocolError whose
    // text still carries the return code 5.
    EXPECT_EQ(failed->Result(), HttpResult::ProtocolError);
    EXPECT_EQ(failed->ResponseCode(), 500);
    EXPECT_EQ(failed->Text(), R"({"ServerReturnCode":5})");
    EXPECT_FALSE(failed->Error().empty());
    EXPECT_EQ(missing->Result(), HttpResult::ProtocolError);
    EXPECT_EQ(missing->ResponseCode(), 404);
    EXPECT_EQ(refused->Result(), HttpResult::ConnectionError);
    // Without any HTTP answer the response code is 0, which tells a failed connection from an
    // error status.
    EXPECT_EQ(refused->ResponseCode(), 0);
    EXPECT_FALSE(refused->Error().empty());
}

TEST_F(HttpClientTest, ARequestThatOutlivesItsTimeOutEndsAsAConnectionError) {
    LoopbackServer server;
    // The server withholds the answer for this path until Release, so only the client's time-out
    // can end the request.
    server.Hold("/slow");
    server.Answer("/slow", LoopbackAnswer{200, "late"});
    auto request = platform::HttpRequest::Post(server.BaseUrl() + "/slow", SampleForm());
    request->SetTimeout(1);
    const auto start = std::chrono::steady_clock::now();
    request->Send();
    // The wait ends through the 1 second time-out set above, since Release comes only after the
    // duration has been taken.
    ASSERT_TRUE(PumpFramesUntil([&] { return request->IsDone(); }));
    const auto took = std::chrono::steady_clock::now() - start;
    server.Release();

    EXPECT_EQ(request->Result(), HttpResult::ConnectionError);
    EXPECT_EQ(request->Error(), "Request timeout");
    // None of the held body "late" shows up in a request that timed out.
    EXPECT_EQ(request->Text(), "");
    // The bounds sit around the 1 second time-out: ending well before it, or several seconds after
    // it, fails the test.
    EXPECT_GE(took, std::chrono::milliseconds(900));
    EXPECT_LT(took, std::chrono::seconds(5));
}

TEST_F(HttpClientTest, AResetStopsTransfersInFlightAndTheirCompletionsNeverCome) {
    LoopbackServer server;
    server.Hold("/held");
    server.Answer("/held", LoopbackAnswer{200, "late"});
    auto request = platform::HttpRequest::Post(server.BaseUrl() + "/held", SampleForm());
    // 60 seconds lies far beyond the length of this test, so the request cannot end by itself
    // before the reset.
    request->SetTimeout(60);
    bool completed = false;
    request->Completed().Subscribe(engine::Delegate<>::Wrap([&] { completed = true; }));
    request->Send();
    // Makes sure the transfer has really reached the server; otherwise the reset might find
    // nothing in flight.
    ASSERT_TRUE(server.WaitForRequests(1, std::chrono::seconds(10)));

    const auto before = std::chrono::steady_clock::now();
    engine::Engine::ResetProcessState();
    // The answer is still held at this point, so a reset that waited for it or for the 60 seconds
    // would exceed this limit.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(3));
    // Now the answer could arrive. The five frames give a surviving transfer the chance to report,
    // and none does.
    server.Release();
    RunFrames(5);
    EXPECT_FALSE(completed);
    // An abandoned request does not become done, so code that loops until IsDone must not wait
    // across a reset.
    EXPECT_FALSE(request->IsDone());
    EXPECT_TRUE(platform::DefaultHttpClient::Instance().Calls().empty());
}

TEST_F(HttpClientTest, ScriptedAnswersComeInTurnAtTheNextFrameWithoutTheNetwork) {
    auto& client = platform::DefaultHttpClient::Instance();
    // Answers for one path are used up in the order they were scripted: the first send times out
    // and the second gets "second".
    client.Script("/initialize", platform::HttpResponse::TimedOut());
    client.Script("/initialize", platform::HttpResponse::Answer(200, "second"));
    // Requests to this path stay open until CompletePending supplies their answer.
    client.ScriptPending("/updatePlayerProgress");

    auto send = [](const std::string& url) {
        platform::HttpForm form;
        form.AddField("gameId", 1);
        auto r = platform::HttpRequest::Post(url, form);
        r->Send();
        return r;
    };
    // The host does not exist: only the script answers.
    const std::string tracker = "https://backend.invalid/tracker";
    auto first = send(tracker + "/initialize");
    // The query is ignored when matching, so this request takes the next answer scripted for
    // "/initialize".
    auto second = send(tracker + "/initialize?x=1");
    auto third = send(tracker + "/initialize");
    auto pending = send(tracker + "/updatePlayerProgress");
    auto unscripted = send(tracker + "/performance");
    EXPECT_FALSE(first->IsDone());
    RunFrames(1);

    EXPECT_EQ(first->Result(), HttpResult::ConnectionError);
    EXPECT_EQ(first->Error(), "Request timeout");
    EXPECT_EQ(second->Text(), "second");
    EXPECT_EQ(third->Text(), "second");  // the last answer repeats
    // A path without a script also ends within this one frame, as a connection error.
    EXPECT_EQ(unscripted->Result(), HttpResult::ConnectionError);
    RunFrames(3);
    EXPECT_FALSE(pending->IsDone());
    // Finishes the one pending request immediately, with no frame in between. An answer of 503 is
    // classed as a ProtocolError, just as one from a real server would be.
    EXPECT_EQ(client.CompletePending(platform::HttpResponse::Answer(503, "busy")), 1u);
    EXPECT_EQ(pending->Result(), HttpResult::ProtocolError);
    EXPECT_EQ(pending->ResponseCode(), 503);

    // Calls are recorded whether they were answered, left pending or had no script: three to
    // "/initialize" and one to each of the other two paths.
    ASSERT_EQ(client.Calls().size(), 5u);
    EXPECT_EQ(client.CallsTo("/initialize").size(), 3u);
    ASSERT_NE(client.Calls()[0].Field("gameId"), nullptr);
    // A number added to the form is stored as its decimal text.
    EXPECT_EQ(*client.Calls()[0].Field("gameId"), "1");
    // Only the latest calls are kept.
    for (std::size_t i = 0; i < platform::DefaultHttpClient::MaxRecordedCalls; ++i)
        send(tracker + "/performance");
    // The five earlier calls have been pushed out by as many new ones as the record holds, so
    // nothing is left for "/initialize".
    EXPECT_EQ(client.Calls().size(), platform::DefaultHttpClient::MaxRecordedCalls);
    EXPECT_TRUE(client.CallsTo("/initialize").empty());
    RunFrames(1);

    // Scheme, host, query and fragment are stripped; a URL without a path yields "/" and not an
    // empty string.
    EXPECT_EQ(platform::UrlPath("https://h/tracker/initialize?x=1#f"), "/tracker/initialize");
    EXPECT_EQ(platform::UrlPath("https://h"), "/");
}

}  // namespace
