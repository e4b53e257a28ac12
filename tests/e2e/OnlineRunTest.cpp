#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "tests/app/AppProcess.h"
#include "tests/e2e/DevServerProcess.h"
#include "tests/e2e/LongRunTest.h"

namespace {

using nlohmann::json;
using OnlineRunTest = e2e::LongRunTest;

// What the server hands out in every handshake: the journey's end is a server setting, off by default.
constexpr const char* kRemoteSettings = R"({"finishMapEnabled": "True"})";

std::filesystem::path WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

// What a later start must find again of a run's progress.
json Progress(const json& playerData) {
    json progress;
    for (const char* key : {"PlayerLevel", "OpenedGrids", "CoinAmount"})
        progress[key] = playerData.contains(key) ? playerData[key] : json();
    return progress;
}

// Thirty minutes of autoplay against the development backend, as a user starts it with remote settings
// that switch the journey's end on: the run shakes hands, takes the settings, passes the gate into the main
// scene, plays the whole road to the journey's end, and every session report is acknowledged; after the
// last one the server's copy of the player data is the export that report was made from. After a server
// restart a device with an empty data directory starts from that copy, and the device that played
// continues from what it saved.
TEST_F(OnlineRunTest, ThirtyMinutesOnlineThenAFreshDeviceAndTheSameOneContinue) {
    const auto settings = WriteText(root / "settings.json", kRemoteSettings);
    auto server = std::make_unique<e2e::DevServerProcess>(root / "server", settings);
    const std::string played =
        "--backend " + server->BaseUrl() + " --autoplay " + e2e::kThirtyMinutes + " --seed 11";
    ASSERT_EQ(Run("played", played), 0) << Log("played");
    EXPECT_TRUE(ReachedTheGame("played")) << Log("played");
    // A report every 30 simulated seconds and one on leaving, each answered.
    const int sent = Figure("played", "reports sent ");
    EXPECT_GE(sent, 60) << Log("played");
    EXPECT_EQ(Figure("played", "acknowledged "), sent) << Log("played");

    // The handshake made the device known; the deltas the device counted are the ones the server applied.
    const auto device = server->OnlyDevice();
    ASSERT_TRUE(device.has_value()) << "no handshake reached the server: " << server->Output();
    const auto record = server->Record(*device);
    ASSERT_TRUE(record.has_value());
    const json state = json::parse(SavedState("played"));
    EXPECT_EQ(state["preferences"].value("gmRemotePlayerDataDiffCount", json()), (*record)["diffCount"]);
    ASSERT_TRUE(state.contains("reportedPlayerData")) << state.dump(2);
    const json reported = state["reportedPlayerData"];
    EXPECT_EQ(json::parse((*record)["data"].get<std::string>()), reported);
    EXPECT_GE(reported.value("PlayerLevel", 0), 2) << reported.dump(2);
    // The game took the server's settings and keeps them for a start without a connection.
    EXPECT_EQ(json::parse(state["preferences"].value("settings", std::string("null"))),
              json::parse(kRemoteSettings));
    // The whole road: every kind of activity paid, the second region, the journey's end. Online the advert
    // SDK starts (the handshake places the device in a country) and the adverts shown are watched to their
    // end, so the bonus coin pays too.
    EXPECT_GE(Figure("played", "adverts shown "), 1) << Log("played");
    ExpectTheWholeRoad("played");

    // The server restarts on what it kept.
    server.reset();
    server = std::make_unique<e2e::DevServerProcess>(root / "server", settings);
    const std::string later =
        "--backend " + server->BaseUrl() + " --seconds 20 --utc-start 2026-03-01T09:00:00Z";
    ASSERT_EQ(Run("fresh", later), 0) << Log("fresh");
    EXPECT_EQ(Progress(json::parse(SavedState("fresh"))["playerData"]), Progress(reported)) << Log("fresh");

    // What the device wrote after its last report (what is left to pay on each plot, stored on quitting)
    // is newer than the server's copy and is kept.
    ASSERT_EQ(Run("again", later, "played"), 0) << Log("again");
    const json again = json::parse(SavedState("again"))["playerData"];
    EXPECT_EQ(Progress(again), Progress(state["playerData"])) << Log("again");
    EXPECT_EQ(again["GridsRemainingPrices"], state["playerData"]["GridsRemainingPrices"]) << Log("again");
}

// The server does not start on remote settings it cannot hand out: a clear message and an exit code, never
// a silent "{}".
TEST_F(OnlineRunTest, TheServerRefusesToStartOnSettingsItCannotRead) {
    for (const auto& [what, file] :
         {std::pair{"missing", root / "none.json"},
          std::pair{"malformed", WriteText(root / "bad.json", R"({"finishMapEnabled":)")}}) {
        try {
            e2e::DevServerProcess server(root / what, file);
            ADD_FAILURE() << what << ": the server started at " << server.BaseUrl();
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("exit code 2"), std::string::npos) << what << ": " << message;
            EXPECT_NE(message.find(file.string()), std::string::npos) << what << ": " << message;
        }
    }
}

}  // namespace
