#pragma once

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "backend/client/ZanGm.h"
#include "backend/core/ZanGmGameSettings.h"
#include "backend/identity/ZanGmConfig.h"
#include "backend/tuning/ZanGmLiveTune.h"
#include "engine/core/Event.h"
#include "engine/core/Time.h"
#include "engine/json/JsonUtility.h"
#include "foundation/device/InternetConnectionController.h"
#include "platform/http/HttpClient.h"
#include "tests/support/EngineFixture.h"

namespace tunetest {

using Source = ZantraGM::ZanGmLiveTune::LiveTuneSource;

// One tuner, as the backend client builds it before the handshake, with its events recorded and the
// backend's "/performance" answered.
class LiveTuneTest : public testsupport::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Time::SetFixedDeltaTime(0.02f);
        Http().Script("/performance", platform::HttpResponse::Answer(200, R"({"ServerReturnCode":0})"));
        tune = std::make_unique<ZantraGM::ZanGmLiveTune>();
        applied.clear();
        completed.clear();
        onApplied_ = engine::Delegate<int>::Wrap([this](int level) { applied.push_back(level); });
        onCompleted_ = engine::Delegate<int, int, Source>::Wrap(
            [this](int level, int fps, Source source) { completed.emplace_back(level, fps, source); });
        tune->QualitySettingsApplied().Subscribe(onApplied_);
        tune->TuningCompleted().Subscribe(onCompleted_);
    }

    static platform::DefaultHttpClient& Http() { return platform::DefaultHttpClient::Instance(); }
    // From now on the backend answers every report so.
    static void AnswerReports(platform::HttpResponse answer) {
        Http().UseNetwork();
        Http().Script("/performance", std::move(answer));
    }

    // Applies a handshake answer through the client facade: the game settings switch live tuning on or
    // off, `extra` adds members (such as "qualitySetting"). Then lets the tuner's start-up step load its
    // level one fixed step later.
    void Handshake(engine::Json extra = engine::Json::object(), bool liveTuneEnabled = true,
                   bool online = true) {
        ZantraGM::ZanGmGameSettings settings;
        settings.liveTuneEnabled = liveTuneEnabled;
        engine::Json answer{{"playerId", 42}, {"gameSettings", settings.ToJson()}};
        for (const auto& [key, value] : extra.items()) answer[key] = value;
        ZantraGM::ZanGm::SetConfig(std::make_shared<ZantraGM::ZanGmConfig>(7, "test-key"));
        ZantraUtils::InternetConnectionController::SetHasConnection(true);
        ZantraGM::ZanGm::InitializeWithPackageInitializationData(answer);
        ASSERT_TRUE(ZantraGM::ZanGm::IsInitialized());
        ZantraUtils::InternetConnectionController::SetHasConnection(online);
        RunFrames(3);
    }

    // Frames at a steady rate for `seconds` of real time.
    void RunAt(double fps, double seconds) {
        RunFrames(static_cast<int>(std::ceil(seconds * fps)) + 1, 1.0 / fps);
    }
    // A snapshot of one second at a steady rate.
    // Long enough for every reading at the slowest rates the tests use, whose waits span several frames.
    void Snapshot(double fps, bool applyOnCompleted = true) {
        tune->TakeSnapshot(1, applyOnCompleted);
        RunAt(fps, 2.0);
    }
    void QuickTuneAt(double fps) { RunAt(fps, 4.0); }

    std::vector<platform::HttpCall> Reports() const { return Http().CallsTo("/performance"); }

    std::unique_ptr<ZantraGM::ZanGmLiveTune> tune;
    std::vector<int> applied;
    std::vector<std::tuple<int, int, Source>> completed;

  private:
    engine::Delegate<int> onApplied_;
    engine::Delegate<int, int, Source> onCompleted_;
};

}  // namespace tunetest
