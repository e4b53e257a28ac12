#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "backend/client/ZanGm.h"
#include "backend/identity/ZanGmConfig.h"
#include "backend/net/ZanGmSecurity.h"
#include "backend/remote/ZanGmRemoteSettings.h"
#include "content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Pointer.h"
#include "engine/json/JsonUtility.h"
#include "foundation/navigation/Nav.h"
#include "foundation/navigation/PanelManager.h"
#include "game/core/assets/GameContentTypes.h"
#include "game/core/flow/GameController.h"
#include "game/screens/guidance/ProteinPowderPanel.h"
#include "platform/ads/AdMediation.h"
#include "platform/http/HttpClient.h"
#include "platform/network/Reachability.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/backend/BackendAnswers.h"
#include "tests/support/backend/LoopbackServer.h"

namespace {

using platform::DefaultAdMediation;

// The player's script, in seconds of play from the game's start.
constexpr double kSession = 600.0;
// A tap every ten seconds, except for a pause from 300 s to 480 s.
bool PressesAt(double t) {
    return t < 300.0 || t >= 480.0;
}
constexpr double kPressEvery = 10.0;
// Every interstitial is closed this long after it shows; the break's button is pressed this long after the
// break opens.
constexpr double kAdvertLength = 5.0;
constexpr double kBreakPress = 2.0;
// The break replaces the instant interstitial for the attempt that falls in this stretch.
constexpr double kBreakFrom = 400.0;
constexpr double kBreakUntil = 490.0;

constexpr engine::Vector2 kTap{540.0f, 960.0f};
constexpr float kFixed = 0.02f;
// Two fixed steps a frame: a coarser frame delays each advert's close and each press by up to a frame, and
// those delays add up along the timeline.
constexpr double kFrameLength = 0.04;
constexpr std::chrono::seconds kTransferWait{15};

// Ten minutes of play of a first session on the first main scene, over the loopback backend, with the
// advert stand-in filling every request.
class InterstitialSessionTest : public testsupport::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Time::SetFixedDeltaTime(kFixed);
    }

    bool Started() const { return start_ >= 0.0; }
    double Play() const { return engine::Time::GameTime() - start_; }

    void Boot(testsupport::backend::LoopbackServer& server) {
        const std::string settings = ZantraGM::ZanGmSecurity::Encrypt(R"({"v118MapEnabled":"False"})", Key());
        server.Answer("/tracker/initialize",
                      {200, testsupport::backend::ServerAnswer(0, {{"playerId", 42},
                                                                   {"countryCode", "GB"},
                                                                   {"gameSettings", "{}"},
                                                                   {"token", kToken},
                                                                   {"settings", settings}})});
        server.Answer("/tracker/updateSessionData", {200, testsupport::backend::ServerAnswer(0)});
        server.Answer("/tracker/updateSessionDataSuccess", {200, testsupport::backend::ServerAnswer(0)});
        ZantraGM::ZanGm::SetZanGmBaseUrl(server.BaseUrl());
        platform::DefaultReachability::Instance().Script(platform::NetworkReachability::LocalNetwork);
        content::RegisterContent();
        game::GameController::GameStarted().Subscribe(
            engine::Delegate<>::Wrap([this] { start_ = engine::Time::GameTime(); }));
        engine::Engine::Boot(content::BootScene);
    }

    static std::array<std::uint8_t, 16> Key() { return *ZantraGM::ZanGmConfig::SecurityKeyFor(kToken); }

    // One frame of play: the script's taps, the player closing each advert and pressing the break's button.
    void Frame() {
        // Simulated time stands still while a transfer is under way, so that an answer comes in the frame
        // after its request however busy the machine is.
        platform::DefaultHttpClient::Instance().AwaitTransfers(kTransferWait);
        testsupport::EngineTest::RunFrames(1, kFrameLength);
        if (start_ < 0.0) return;
        const double t = Play();
        if (pressed_) {
            engine::Pointer::Release();
            pressed_ = false;
        } else if (t >= nextPress_) {
            if (PressesAt(t)) {
                engine::Pointer::Press(kTap);
                pressed_ = true;
            }
            nextPress_ += kPressEvery;
        }
        if (!instantSwitched_ && t >= kBreakFrom) SwitchInstant(false);
        if (instantSwitched_ && !instantBack_ && t >= kBreakUntil) SwitchInstant(true);

        auto& ads = DefaultAdMediation::Instance();
        const auto shows = ads.CallsOf("ShowInterstitial");
        if (shows.size() > shown.size()) {
            shown.push_back(t);
            unit_ = shows.back().AdUnitId;
        }
        if (!unit_.empty() && ads.IsShowing(unit_) && t >= shown.back() + kAdvertLength) {
            ads.PayRevenue(platform::MediatedAdType::Interstitial, unit_,
                           {unit_, "INTER", "TestNetwork", "", 0.01, {}});
            ads.CloseAd(unit_);
        }
        auto* panels = ZantraNavigation::Nav::Panel();
        if (panels && panels->CompareActiveContentType(game::GameContentTypes::ProteinPowderPanel)) {
            if (breakOpened_ < 0.0) breakOpened_ = t;
            if (!breakPressed_ && t >= breakOpened_ + kBreakPress) {
                auto* panel = dynamic_cast<game::ProteinPowderPanel*>(
                    panels->GetPanelView(game::GameContentTypes::ProteinPowderPanel));
                ASSERT_NE(panel, nullptr);
                breaks.push_back(t);
                panel->TriggerButton()->Click();
                breakPressed_ = true;
            }
        }
    }

    void SwitchInstant(bool on) {
        ZantraGM::ZanGmRemoteSettings::Shared()->ReceiveSettingsText(
            std::string(R"({"v118MapEnabled":"False","instantInterstitialEnabled":")") +
            (on ? "True" : "False") + "\"}");
        (on ? instantBack_ : instantSwitched_) = true;
    }

    // The interstitial entries of every session record the server received, per network, counted once per
    // record key (a record sent again after a failed upload is the same record).
    static std::map<std::string, int> InterstitialsByNetwork(
        const testsupport::backend::LoopbackServer& server) {
        std::map<std::string, std::map<std::string, int>> records;
        for (const auto& request : server.Requests()) {
            const std::string* field = request.Field("sessionData");
            if (request.Path != "/tracker/updateSessionData" || !field) continue;
            const engine::Json body =
                engine::Json::parse(ZantraGM::ZanGmSecurity::Decrypt(*field, Key()), nullptr, false);
            if (!body.is_object() || !body.contains("impressionDataList")) continue;
            for (const auto& record : body["impressionDataList"]) {
                if (!record.contains("k") || !record.value("i", engine::Json()).is_string()) continue;
                std::map<std::string, int> counts;
                const engine::Json totals =
                    engine::Json::parse(record["i"].get<std::string>(), nullptr, false);
                if (totals.is_object() && totals.contains("impressionDataList"))
                    for (const auto& entry : totals["impressionDataList"])
                        if (entry.value("f", "") == "INTER")
                            counts[entry.value("n", "")] += entry.value("c", 0);
                records[record["k"].get<std::string>()] = counts;
            }
        }
        std::map<std::string, int> networks;
        for (const auto& [key, counts] : records)
            for (const auto& [network, count] : counts) networks[network] += count;
        return networks;
    }

    static constexpr const char* kToken = "TokenABCdefghijk";
    std::vector<double> shown;
    std::vector<double> breaks;

  private:
    double start_ = -1.0;
    double nextPress_ = 5.0;
    bool pressed_ = false;
    bool instantSwitched_ = false;
    bool instantBack_ = false;
    double breakOpened_ = -1.0;
    bool breakPressed_ = false;
    std::string unit_;
};

TEST_F(InterstitialSessionTest, TenMinutesOfPlayShowTheInterstitialsThePacingsTimelineGives) {
    testsupport::backend::LoopbackServer server;
    Boot(server);
    ASSERT_TRUE(
        testsupport::backend::PumpFramesUntil([] { return game::GameController::Instance() != nullptr; }));
    while (Play() < 0.0 || Play() < kSession) Frame();

    // The pacing's timeline for this script. A first session waits 120 s and then attempts whatever the
    // presses; every advert end starts a 40 s countdown, whose end attempts at once when a tap lies within
    // the last 40 s and otherwise at the next tap. Each attempt finds an interstitial loaded (no wait) and
    // the avatar idle on its plot (no mini-game, player camera or plot trigger waits). So: 120; 125 + 40 =
    // 165; 210; 255; 300 (the last tap at 295); 345 finds that tap 50 s back, so the first tap after the
    // pause, at 485, attempts, through the break, whose button starts the advert 2 s later, at 487; 492 + 40
    // = 532; 577; 622 lies past the end.
    const std::vector<double> expected = {120.0, 165.0, 210.0, 255.0, 300.0, 487.0, 532.0, 577.0};
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(shown[i], expected[i], 0.5) << i;
    ASSERT_EQ(breaks.size(), 1u);
    EXPECT_NEAR(breaks[0], 487.0, 0.5);

    // Every interstitial is reported twice over, as the backend keeps two totals: a plain watch (network
    // "NaN") when it is displayed and the paid impression under its network when the revenue comes in.
    // Each must arrive in exactly one record: the reports after a record must not carry its impressions
    // again. The last one is paid at 582 s and travels with the 30 s report after it (about 607 s), so
    // play goes on without presses until the server has it, and stops before 622 s, where the countdown
    // after the last advert would attempt again.
    const int count = static_cast<int>(expected.size());
    std::map<std::string, int> networks = InterstitialsByNetwork(server);
    while (Play() < kSession + 20.0 && (networks["NaN"] < count || networks["TestNetwork"] < count)) {
        platform::DefaultHttpClient::Instance().AwaitTransfers(kTransferWait);
        testsupport::EngineTest::RunFrames(1, kFrameLength);
        networks = InterstitialsByNetwork(server);
    }
    EXPECT_EQ(networks["NaN"], count);
    EXPECT_EQ(networks["TestNetwork"], count);
    EXPECT_EQ(networks.size(), 2u);
}

}  // namespace
