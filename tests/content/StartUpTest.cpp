#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "backend/client/ZanGm.h"
#include "backend/client/ZanGmControllerBase.h"
#include "backend/identity/ZanGmConfig.h"
#include "backend/net/ZanGmSecurity.h"
#include "backend/reporting/ZanGmPlayerProgress.h"
#include "content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "foundation/navigation/Nav.h"
#include "foundation/navigation/PanelManager.h"
#include "foundation/navigation/PanelView.h"
#include "foundation/navigation/PopupManager.h"
#include "game/core/flow/GameController.h"
#include "game/core/flow/InGameController.h"
#include "game/core/plots/GridController.h"
#include "game/screens/screens/CrossfadeBehaviour.h"
#include "game/world/feedback/LevelBehaviour.h"
#include "platform/ads/AdMediation.h"
#include "platform/http/HttpClient.h"
#include "platform/network/Reachability.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/backend/BackendAnswers.h"
#include "tests/support/backend/LoopbackServer.h"

namespace {

// One step of the start-up road: the frame (counted from the boot scene's first frame) and the fixed step
// (counted from the start) in which it happened.
struct Moment {
    std::int64_t Frame = -1;
    std::int64_t FixedStep = -1;
    bool operator==(const Moment&) const = default;
};

// Boots the shipped content and writes down when each step of the start-up happens: events as they are
// raised, states as the frame that first shows them ends.
class StartUpTest : public testsupport::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Time::SetFixedDeltaTime(kFixed);
    }

    static constexpr float kFixed = 0.02f;

    Moment Now() const {
        return {engine::Time::FrameCount() - bootFrame_,
                std::llround(engine::Time::FixedTime() / static_cast<double>(kFixed))};
    }
    void Mark(const std::string& step) {
        if (!timeline.contains(step)) {
            timeline[step] = Now();
            order.push_back(step);
        }
    }
    void MarkWhen(const std::string& step, std::function<bool()> test) { polls_.push_back({step, test}); }

    void Boot() {
        content::RegisterContent();
        ZantraGM::ZanGmControllerBase::Initialized().Subscribe(
            engine::Delegate<>::Wrap([this] { Mark("backend gate open"); }));
        game::GameController::Initialized().Subscribe(
            engine::Delegate<bool>::Wrap([this](bool) { Mark("game initialised"); }));
        game::GameController::GameStarted().Subscribe(engine::Delegate<>::Wrap([this] {
            Mark("game started");
            // Heard after the game controller's own handler, which asks for the banner.
            game::InGameController::GameStarted().Subscribe(engine::Delegate<>::Wrap([this] {
                Mark("level started");
                auto* progress = ZantraGM::ZanGm::PlayerProgress();
                if (progress && progress->NonFinalizedProgress().Count() > 0)
                    Mark("progress step and banner asked");
            }));
        }));
        game::GridController::OnGridsInitialized().Subscribe(
            engine::Delegate<>::Wrap([this] { Mark("plots set up"); }));
        game::LevelBehaviour::Started().Subscribe(engine::Delegate<>::Wrap([this] { Mark("level object"); }));
        MarkWhen("main scene", [] { return engine::SceneManager::GetActiveScene().Name() == "V118Scene"; });
        MarkWhen("loading panel", [] { return ActivePanel() == "LoadingPanel"; });
        MarkWhen("in-game panel", [] { return ActivePanel() == "InGamePanel"; });
        MarkWhen("screen cleared", [this] {
            auto* fade = game::CrossfadeBehaviour::Instance();
            return timeline.contains("level object") && fade && !fade->Object().ActiveSelf();
        });

        MarkWhen("identity record", [] { return ZantraGM::ZanGm::Config() != nullptr; });
        MarkWhen("banner asked of the advert SDK",
                 [] { return !platform::DefaultAdMediation::Instance().CallsOf("ShowBanner").empty(); });

        // The boot scene's first frame is frame 0.
        bootFrame_ = engine::Time::FrameCount() + 1;
        engine::Engine::Boot(content::BootScene);
    }

    void Frames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i) {
            RunFrames(1, dt);
            for (auto& [step, test] : polls_)
                if (test()) Mark(step);
        }
    }

    // Frames while a real transfer runs, until the step has happened; false when 20 s of real time ran out.
    bool FramesUntil(const std::string& step, double dt) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!timeline.contains(step)) {
            if (std::chrono::steady_clock::now() > limit) return false;
            Frames(1, dt);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    static std::string ActivePanel() {
        auto* panels = ZantraNavigation::Nav::Panel();
        auto* view = panels ? panels->ActivePanelView() : nullptr;
        return view ? view->ContentType() : std::string();
    }

    std::string Dump() const {
        std::string text;
        for (const auto& step : order) {
            const Moment& m = timeline.at(step);
            text += step + ": frame " + std::to_string(m.Frame) + ", fixed step " +
                    std::to_string(m.FixedStep) + "\n";
        }
        return text;
    }

    std::map<std::string, Moment> timeline;
    std::vector<std::string> order;

  private:
    std::int64_t bootFrame_ = 0;
    std::vector<std::pair<std::string, std::function<bool()>>> polls_;
};

struct Step {
    std::string Name;
    std::int64_t Frame;
    std::int64_t FixedStep;
};

// 60 frames and 50 fixed steps a second; the crossfade takes 0.5 s each way.
TEST_F(StartUpTest, OfflineTheGameStartsOnTheCachedSettingsInAFixedOrder) {
    platform::DefaultReachability::Instance().Script(platform::NetworkReachability::None);
    Boot();
    Frames(180);
    SCOPED_TRACE(Dump());
    const std::vector<Step> expected = {
        {"identity record", 0, 0},
        // No answer: the remote values come from the cache or their defaults, and the gate opens on them.
        {"backend gate open", 3, 3},
        // The main scene loads at the end of that frame; its controller initialises the game as it wakes.
        {"game initialised", 3, 3},
        {"game started", 3, 3},
        {"main scene", 3, 3},
        {"loading panel", 3, 3},
        // One fixed-step length of real time later.
        {"plots set up", 5, 5},
        // The crossfade has covered the screen.
        {"level object", 33, 28},
        {"level started", 33, 28},
        {"progress step and banner asked", 33, 28},
        {"in-game panel", 35, 30},
        {"screen cleared", 63, 53},
    };
    ASSERT_EQ(order.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].Name);
        EXPECT_EQ(order[i], expected[i].Name);
        EXPECT_EQ(timeline[expected[i].Name], (Moment{expected[i].Frame, expected[i].FixedStep}));
    }
    for (const auto& e : engine::Log::Entries())
        if (e.Type == engine::LogType::Error || e.Type == engine::LogType::Exception)
            ADD_FAILURE() << e.Message;
}

// Over a real transfer the gate waits for the handshake's answer; from the frame that delivers it the road is
// the same, and with the player id the advert SDK starts in time to show the first banner when the game asks.
// Frames of one fixed step each, so that the steps fall alike whenever the answer comes.
TEST_F(StartUpTest, OverTheBackendTheRoadStartsWithTheHandshakesAnswer) {
    testsupport::backend::LoopbackServer server;
    // The token makes the key that seals the remote settings.
    const std::string token = "TokenABCdefghijk";
    const std::string settings = ZantraGM::ZanGmSecurity::Encrypt(
        R"({"v118MapEnabled":"True"})", *ZantraGM::ZanGmConfig::SecurityKeyFor(token));
    server.Answer("/tracker/initialize",
                  {200, testsupport::backend::ServerAnswer(0, {{"playerId", 42},
                                                               {"countryCode", "GB"},
                                                               {"gameSettings", "{}"},
                                                               {"token", token},
                                                               {"settings", settings}})});
    ZantraGM::ZanGm::SetZanGmBaseUrl(server.BaseUrl());
    platform::DefaultReachability::Instance().Script(platform::NetworkReachability::LocalNetwork);
    ZantraGM::ZanGm::Initialized().Subscribe(ZantraGM::ZanGm::InitializedEvent::Handler::Wrap(
        [this](const engine::Json&, const ZantraGM::ZanGmGameSettings&) { Mark("handshake answered"); }));
    Boot();
    ASSERT_TRUE(FramesUntil("handshake answered", kFixed));
    Frames(120, kFixed);
    SCOPED_TRACE(Dump());
    EXPECT_EQ(timeline["identity record"], (Moment{0, 1}));
    const Moment answered = timeline["handshake answered"];
    const std::vector<Step> expected = {
        {"handshake answered", 0, 0},
        // One fixed step after the settings arrived.
        {"backend gate open", 2, 2},
        {"game initialised", 2, 2},
        {"game started", 2, 2},
        {"main scene", 2, 2},
        {"loading panel", 2, 2},
        {"plots set up", 3, 3},
        {"level object", 27, 27},
        {"level started", 27, 27},
        {"progress step and banner asked", 27, 27},
        {"banner asked of the advert SDK", 27, 27},
        {"in-game panel", 28, 28},
        {"screen cleared", 52, 52},
    };
    std::vector<std::string> after;
    for (const auto& step : order)
        if (step != "identity record") after.push_back(step);
    ASSERT_EQ(after.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].Name);
        EXPECT_EQ(after[i], expected[i].Name);
        const Moment m = timeline[expected[i].Name];
        EXPECT_EQ((Moment{m.Frame - answered.Frame, m.FixedStep - answered.FixedStep}),
                  (Moment{expected[i].Frame, expected[i].FixedStep}));
    }
    for (const auto& e : engine::Log::Entries())
        if (e.Type == engine::LogType::Error || e.Type == engine::LogType::Exception)
            ADD_FAILURE() << e.Message;
}

// The remote values of an offline start are the ones the last answer left in the cache: there the map switch
// is off, so the first map, "Main", loads.
TEST_F(StartUpTest, OfflineTheCachedMapSwitchChoosesTheMainScene) {
    engine::Prefs::SetString("settings", R"({"v118MapEnabled":"False"})");
    platform::DefaultReachability::Instance().Script(platform::NetworkReachability::None);
    Boot();
    Frames(60);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().Name(), "Main");
    EXPECT_EQ(ActivePanel(), "InGamePanel");
}

// A server that serves no client this old: the game stays in the boot scene with the update popup.
TEST_F(StartUpTest, WhenTheServerRequiresAnUpdateNoSceneLoads) {
    testsupport::backend::LoopbackServer server;
    server.Answer("/tracker/initialize",
                  {200, testsupport::backend::ServerAnswer(
                            0, {{"playerId", 42}, {"gameSettings", R"({"minClientVersion":2.5})"}})});
    ZantraGM::ZanGm::SetZanGmBaseUrl(server.BaseUrl());
    platform::DefaultReachability::Instance().Script(platform::NetworkReachability::LocalNetwork);
    ZantraGM::ZanGm::Initialized().Subscribe(ZantraGM::ZanGm::InitializedEvent::Handler::Wrap(
        [this](const engine::Json&, const ZantraGM::ZanGmGameSettings&) { Mark("handshake answered"); }));
    Boot();
    ASSERT_TRUE(FramesUntil("handshake answered", kFixed));
    Frames(60, kFixed);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().Name(), content::BootScene);
    EXPECT_FALSE(timeline.contains("backend gate open"));
    auto* popups = ZantraNavigation::Nav::Popup();
    auto* shown = popups ? popups->ActivePopupView() : nullptr;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->ContentType(), "UpdateRequiredPopup");
}

}  // namespace
