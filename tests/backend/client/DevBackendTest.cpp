/*
 * Runs the game's client against a development server inside the test process, over the real HTTP
 * path instead of scripted answers. Settings are read from a file or built in code, checked, and
 * handed to the server; the client then shakes hands with it, and the test looks at what reached
 * the remote values, the stored preferences and the callback. The server's address has to be set
 * and the scripts dropped before the controller boots.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "backend/client/ZanGmControllerBase.h"
#include "backend/remote/RemoteBool.h"
#include "backend/remote/RemoteInt.h"
#include "engine/prefs/Prefs.h"
#include "tests/backend/client/ClientFixture.h"
#include "tests/support/backend/DevBackend.h"

namespace {

namespace fs = std::filesystem;
using namespace ZantraGM;
using engine::Json;
using testsupport::backend::DevBackend;

class DevBackendTest : public clienttest::ClientTest {
  protected:
    void SetUp() override {
        ClientTest::SetUp();
        // The process id keeps test processes running side by side out of each other's files.
        // Clearing the directory first removes what an earlier process with the same id may have
        // left.
        root = fs::temp_directory_path() / ("tondera-devbackend-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override {
        fs::remove_all(root);
        ClientTest::TearDown();
    }

    DevBackend::Settings ServerSettings(Json remoteSettings) const {
        DevBackend::Settings settings;
        settings.DataDirectory = root / "server";
        // The id and key are the ones Boot gives the controller, 7 being its default game id.
        // Change them in both places together.
        settings.GameId = 7;
        settings.SecretKey = clienttest::kComponentKey;
        settings.RemoteSettings = std::move(remoteSettings);
        return settings;
    }
    fs::path Write(const std::string& name, const std::string& text) const {
        const fs::path file = root / name;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is returned.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    fs::path root;
};

// The game's own client shakes hands with the server: the settings it was given become the game's remote
// values and the cached "settings" copy, and the answer places the device in the server's country.
TEST_F(DevBackendTest, AHandshakeHandsOutTheServersSettingsAndCountry) {
    const Json remote = DevBackend::ReadRemoteSettings(Write(
        "settings.json", R"({"lives": 4, "finishMapEnabled": true, "speeds": [1, 2.5], "gone": null})"));
    DevBackend server(ServerSettings(remote));
    ZanGm::SetZanGmBaseUrl(server.BaseUrl());
    // The base fixture scripts the HTTP client so that unlisted paths fail as connection errors;
    // without this call the handshake would never reach the server.
    Http().UseNetwork();
    // The defaults 3 and false differ from the server's 4 and true, so the checks below cannot
    // pass on defaults alone.
    RemoteInt lives("lives", 3);
    RemoteBool finish("finishMapEnabled", false);
    // The two placeholder texts tell a callback that never ran from one that ran without a
    // country.
    std::string country = "(no answer)";
    ZanGm::DoAfterInitialized([&country](const ZanGm::Parameters& parameters, const ZanGmGameSettings&) {
        country = parameters.value("countryCode", std::string("(none)"));
    });

    Boot(false);
    ASSERT_TRUE(testsupport::backend::PumpFramesUntil(
        [] {
            return ZanGm::Status() == InitializationStatus::Initialized &&
                   ZanGmControllerBase::IsInitialized();
        },
        std::chrono::seconds(10)));
    EXPECT_EQ(lives.Value(), 4);
    EXPECT_TRUE(finish.Value());
    EXPECT_EQ(Json::parse(engine::Prefs::GetString("settings")), remote);
    EXPECT_EQ(country, "GB");
}

// What cannot be the remote settings is refused when the server starts, never handed out as "{}".
TEST_F(DevBackendTest, SettingsThatAreNoSettingsRefuseToStart) {
    const struct {
        const char* what;
        std::string text;  // none: no such file
        bool exists = true;
    } files[] = {
        {"missing", "", false},
        {"empty", ""},
        {"malformed", R"({"finishMapEnabled": tru})"},
        {"a list", R"([{"finishMapEnabled": true}])"},
        {"an object as a value", R"({"finishMapEnabled": {"on": true}})"},
        {"a list of lists", R"({"prices": [[1, 2]]})"},
        {"a setting without a name", R"({"": 1})"},
    };
    for (const auto& c : files) {
        // The missing case names a file nobody writes, while the empty one exists with no text in
        // it; both must be refused.
        const fs::path file = c.exists ? Write(std::string(c.what) + ".json", c.text) : root / "none.json";
        try {
            DevBackend::ReadRemoteSettings(file);
            ADD_FAILURE() << c.what << ": read as settings";
        } catch (const std::runtime_error& e) {
            // The exception is caught by hand because its message matters too: it has to name the
            // file at fault.
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos)
                << c.what << ": " << e.what();
        }
    }
    EXPECT_THROW(DevBackend::ReadRemoteSettings(root), std::runtime_error) << "a directory";
    // Settings given in the test's own code go through the same check.
    EXPECT_THROW(DevBackend server(ServerSettings(Json::array({1}))), std::invalid_argument);
    // Settings from code fail with invalid_argument, those from a file with runtime_error. Neither
    // type derives from the other, so a handler for one misses the other.
    EXPECT_THROW(DevBackend server(ServerSettings(Json{{"lives", Json{{"a", 1}}}})), std::invalid_argument);
}

}  // namespace
