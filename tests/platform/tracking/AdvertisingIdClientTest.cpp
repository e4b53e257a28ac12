/*
 * Checks the advertising id client: the default one reports no id until a test scripts one, and
 * counts its reads. Install puts another client behind Get(), and a reset returns the default to
 * its unscripted state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "platform/tracking/AdvertisingIdClient.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::AdvertisingIdClient;
using platform::DefaultAdvertisingIdClient;

class AdvertisingIdClientTest : public testsupport::EngineTest {};

class FixedClient : public AdvertisingIdClient {
  public:
    std::optional<std::string> GetAdvertisingId() override { return "fixed"; }
};

TEST_F(AdvertisingIdClientTest, DesktopHasNoAdServicesUntilScripted) {
    auto& client = DefaultAdvertisingIdClient::Instance();
    EXPECT_EQ(&AdvertisingIdClient::Get(), &client);
    EXPECT_FALSE(AdvertisingIdClient::Get().GetAdvertisingId().has_value());
    client.ScriptAdvertisingId("38400000-8cf0-11bd-b23e-10b96e40000d");
    EXPECT_EQ(AdvertisingIdClient::Get().GetAdvertisingId(), "38400000-8cf0-11bd-b23e-10b96e40000d");
    // Scripting no value takes the id away again, as if the service were absent.
    client.ScriptAdvertisingId(std::nullopt);
    EXPECT_FALSE(AdvertisingIdClient::Get().GetAdvertisingId().has_value());
    // Reads that found no id count too: one before the script, one with it and one after it was
    // withdrawn.
    EXPECT_EQ(client.ReadCount(), 3u);

    // A reset forgets the script and the count.
    engine::Engine::ResetProcessState();
    EXPECT_FALSE(AdvertisingIdClient::Get().GetAdvertisingId().has_value());
    // The count restarted at the reset, so this is just the read on the line above.
    EXPECT_EQ(DefaultAdvertisingIdClient::Instance().ReadCount(), 1u);
}

TEST_F(AdvertisingIdClientTest, InstalledClientTakesOverUntilRemoved) {
    AdvertisingIdClient::Install(std::make_shared<FixedClient>());
    EXPECT_EQ(AdvertisingIdClient::Get().GetAdvertisingId(), "fixed");
    // Installing null brings the default client back, which has no id here, so Get() remains
    // usable.
    AdvertisingIdClient::Install(nullptr);
    EXPECT_FALSE(AdvertisingIdClient::Get().GetAdvertisingId().has_value());
}

}  // namespace
