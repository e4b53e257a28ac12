#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

#include "content/boot/BackendSettings.h"
#include "tests/app/AppProcess.h"
#include "tests/support/backend/DevBackend.h"

namespace {

namespace fs = std::filesystem;
using apptest::Quoted;
using apptest::ReadText;
using apptest::RunApp;
using nlohmann::json;

class AppBackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("tondera-online-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    testsupport::backend::DevBackend::Settings ServerSettings() const {
        return {0, root / "server", content::Backend().GameId, content::Backend().SecretKey};
    }
    // The device the server has seen: the machine's, the same for every run here.
    std::string OnlyDevice() const {
        std::string device;
        for (const auto& entry : fs::directory_iterator(root / "server")) {
            const std::string name = entry.path().filename().string();
            if (name.ends_with(".device.json")) device = name.substr(0, name.size() - 12);
        }
        return device;
    }
    fs::path root;
};

// Online the run shakes hands and reports over real HTTP; the server applies the report's player-data delta
// to its copy, which then equals the export the report was made from, keeps it across its restart and hands
// it to a device that has nothing saved.
TEST_F(AppBackendTest, TheServersCopyFollowsTheReportsAndAFreshDeviceContinuesFromIt) {
    json reported;
    {
        testsupport::backend::DevBackend server(ServerSettings());
        const auto played = RunApp("--backend " + server.BaseUrl() +
                                   " --autoplay --seconds 20 --fps 20 --seed 11 --data-dir " +
                                   Quoted(root / "first") + " --state-out " + Quoted(root / "first.json"));
        ASSERT_EQ(played.exitCode, 0) << played.output;
        EXPECT_GE(server.Served("/initialize"), 1);
        EXPECT_GE(server.Served("/updateSessionData"), 1);
        EXPECT_NE(played.output.find("reports sent 1, acknowledged 1"), std::string::npos) << played.output;

        const json state = json::parse(ReadText(root / "first.json"));
        ASSERT_TRUE(state.contains("reportedPlayerData")) << state.dump(2);
        reported = state["reportedPlayerData"];
        const auto copy = server.PlayerData(OnlyDevice());
        ASSERT_TRUE(copy.has_value());
        EXPECT_EQ(json::parse(*copy), reported);
        // The stand-in opened a plot, so the copy carries progress.
        EXPECT_GE(reported.value("PlayerLevel", 0), 2) << reported.dump(2);
    }
    // The server restarts on its data; a device with an empty data directory starts from the copy. The
    // online start waits for the handshake, so this run is longer than the game's start alone.
    testsupport::backend::DevBackend restarted(ServerSettings());
    const auto copy = restarted.PlayerData(OnlyDevice());
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(json::parse(*copy), reported);
    const auto fresh = RunApp("--backend " + restarted.BaseUrl() + " --seconds 30 --fps 20 --data-dir " +
                              Quoted(root / "empty") + " --state-out " + Quoted(root / "fresh.json"));
    ASSERT_EQ(fresh.exitCode, 0) << fresh.output;
    const json continued = json::parse(ReadText(root / "fresh.json"))["playerData"];
    EXPECT_EQ(continued["PlayerLevel"], reported["PlayerLevel"]) << fresh.output;
    EXPECT_EQ(continued["OpenedGrids"], reported["OpenedGrids"]);
}

// Without --backend nothing is sent: the backend's requests fail on the device, and the game starts offline.
TEST_F(AppBackendTest, OfflineNothingReachesAServer) {
    testsupport::backend::DevBackend server(ServerSettings());
    const auto offline = RunApp("--seconds 5 --data-dir " + Quoted(root / "data"));
    ASSERT_EQ(offline.exitCode, 0) << offline.output;
    EXPECT_NE(offline.output.find("panel InGamePanel"), std::string::npos) << offline.output;
    EXPECT_NE(offline.output.find("reports sent 0"), std::string::npos) << offline.output;
    EXPECT_EQ(server.Served("/initialize"), 0);
    EXPECT_TRUE(OnlyDevice().empty());
}

}  // namespace
