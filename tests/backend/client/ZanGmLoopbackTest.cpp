/*
 * Runs the client's handshake against an HTTP server inside the test process and checks both ends
 * of it. The server's answer is registered first, the client is pointed at it and booted, and
 * frames are pumped until both status flags report completion. The form the server recorded and
 * the client's own state are then compared with what each side sent.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "backend/client/ZanGmControllerBase.h"
#include "backend/remote/RemoteInt.h"
#include "tests/backend/client/ClientFixture.h"
#include "tests/support/backend/LoopbackServer.h"

namespace {

using namespace ZantraGM;
using engine::Json;

class ZanGmLoopbackTest : public clienttest::ClientTest {};

// The whole road over a real transfer: the form the server receives, the token and sealed settings it
// answers with, and the gate opening on them.
TEST_F(ZanGmLoopbackTest, HandshakeOverARealTransferOpensTheGate) {
    testsupport::backend::LoopbackServer server;
    server.Answer("/tracker/initialize",
                  {200, Answer({{"remotePlayerDataEnabled", false}},
                               {{"token", clienttest::kToken}, {"settings", Seal(R"({"lives":4})")}})});
    ZanGm::SetZanGmBaseUrl(server.BaseUrl());
    Http().UseNetwork();
    RemoteInt lives("lives", 3);

    // The answer, the base URL and the network switch have to be in place before this call,
    // because the handshake uses all three.
    Boot(false);
    ASSERT_TRUE(testsupport::backend::PumpFramesUntil(
        [] {
            return ZanGm::Status() == InitializationStatus::Initialized &&
                   ZanGmControllerBase::IsInitialized();
        },
        std::chrono::seconds(10)));

    const auto requests = server.Requests();
    // Points into requests, so that copy has to stay alive and unchanged for the checks below.
    const testsupport::backend::ReceivedRequest* handshake = nullptr;
    for (const auto& request : requests)
        if (request.Path == "/tracker/initialize") handshake = &request;
    ASSERT_NE(handshake, nullptr);
    EXPECT_EQ(handshake->Method, "POST");
    EXPECT_EQ(*handshake->Field("secretKey"), clienttest::kComponentKey);
    EXPECT_EQ(*handshake->Field("gameId"), "7");
    EXPECT_EQ(*handshake->Field("clientVersion"), "1.18");
    EXPECT_FALSE(handshake->HasHeader("Expect"));
    EXPECT_EQ(ZanGm::PlayerId(), 42);
    // The form above carried the component key; requests made after the handshake carry the token
    // instead.
    EXPECT_EQ(*ZanGm::CreateRequest().Find("secretKey"), clienttest::kToken);
    // The default is 3, so 4 can only come from the sealed settings, which shows they were opened
    // and applied.
    EXPECT_EQ(lives.Value(), 4);
}

}  // namespace
