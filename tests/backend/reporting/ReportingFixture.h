#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "backend/client/ZanGm.h"
#include "backend/client/ZanGmControllerBase.h"
#include "backend/core/SentSessionDataContainer.h"
#include "backend/identity/ZanGmConfig.h"
#include "backend/reporting/ZanGmPlayerProgress.h"
#include "backend/reporting/ZanGmReporting.h"
#include "backend/reporting/ZanGmSessionReporting.h"
#include "backend/reporting/detail/ClientLinks.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "platform/http/HttpClient.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/backend/BackendAnswers.h"

namespace reportingtest {

using ZantraGM::ZanGm;
using ZantraGM::ZanGmConfig;
using ZantraGM::ZanGmPlayerProgress;
using ZantraGM::ZanGmReporting;
using ZantraGM::ZanGmSessionReporting;
namespace rd = ZantraGM::detail;

// The backend client around the reporting parts: an identity record, the facade's handshake, the
// controller's gate and its pause and focus relays, the scripted HTTP client, and a restart that keeps
// only what the preference store saved to its file.
class ReportingTest : public testsupport::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        prefsPath_ = std::filesystem::temp_directory_path() /
                     ("h-report-" + std::to_string(::getpid()) + "-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".sqlite");
        std::filesystem::remove(prefsPath_);
        engine::Prefs::UseFile(prefsPath_.string());
        StartProcess();
    }

    void TearDown() override {
        DestroyClient();
        EngineTest::TearDown();
        std::filesystem::remove(prefsPath_);
        std::filesystem::remove(prefsPath_.string() + "-wal");
        std::filesystem::remove(prefsPath_.string() + "-shm");
    }

    // What every process starts with: the identity record and every upload answered 200 by default.
    void StartProcess() {
        config_ = std::make_shared<ZanGmConfig>(7, "component-key");
        ZanGm::SetConfig(config_);
        answers_.clear();
        Answer("/updateSessionData",
               platform::HttpResponse::Answer(200, testsupport::backend::ServerAnswer(0)));
        Answer("/updateSessionDataSuccess",
               platform::HttpResponse::Answer(200, testsupport::backend::ServerAnswer(0)));
    }

    void DestroyClient() {
        progress_.reset();
        reporting_.reset();
        config_.reset();
    }

    // Saves the store, ends the process (every process-wide state goes) and starts a new one on the
    // same preference file.
    void Restart() {
        engine::Prefs::Save();
        DestroyClient();
        engine::Engine::ResetProcessState();
        engine::Log::SetCapture(true);
        engine::Prefs::UseFile(prefsPath_.string());
        StartProcess();
    }

    static platform::DefaultHttpClient& Http() { return platform::DefaultHttpClient::Instance(); }

    // A text entry as the file holds it now (what a killed process would leave).
    std::string OnFile(const std::string& key) const {
        return engine::PrefsStore(prefsPath_.string()).GetString(key, "(missing)");
    }

    // From now on every request of the path gets this answer (none: it waits for CompletePending).
    void Answer(const std::string& path, std::optional<platform::HttpResponse> answer) {
        answers_[path] = std::move(answer);
        Http().UseNetwork();
        for (const auto& [scripted, response] : answers_) {
            if (response)
                Http().Script(scripted, *response);
            else
                Http().ScriptPending(scripted);
        }
    }
    void Hold(const std::string& path) { Answer(path, std::nullopt); }

    ZanGmReporting& MakeReporting() {
        reporting_ = std::make_unique<ZanGmReporting>();
        return *reporting_;
    }
    ZanGmSessionReporting& Session() { return reporting_->SessionReporting(); }
    ZanGmPlayerProgress& MakeProgress(bool persistent = false) {
        progress_ = std::make_unique<ZanGmPlayerProgress>(persistent);
        return *progress_;
    }

    // The handshake's answer applied: the player id first, then the initialised event.
    static void Handshake(std::int64_t playerId = 42) {
        ZanGm::SetPlayerId(playerId);
        ZanGm::Initialized().Raise(ZanGm::Parameters::object(), ZanGm::GameSettings());
    }
    static void OpenGate() { ZantraGM::ZanGmControllerBase::SetIsInitialized(true); }
    static void Pause(bool paused) { rd::PauseStateChanged().Raise(paused); }
    static void Focus(bool focused) { rd::FocusStateChanged().Raise(focused); }

    static ZantraGM::SentSessionDataContainer Queue() {
        return ZanGmSessionReporting::GetSentSessionDataContainer();
    }
    static std::vector<ZantraGM::SentSessionData> QueuedRecords() {
        std::vector<ZantraGM::SentSessionData> records;
        const auto queue = Queue();
        for (const auto& [type, collection] : queue.SentSessionDataCollectionByMediationType())
            for (const auto& record : *collection.impressionDataList) records.push_back(record);
        return records;
    }
    static std::vector<platform::HttpCall> Calls(std::string_view path) { return Http().CallsTo(path); }
    // The upload body of a session upload (sent without envelope while no token has arrived).
    static engine::Json SentBody(const platform::HttpCall& call) {
        const std::string* field = call.Field("sessionData");
        EXPECT_NE(field, nullptr);
        return field ? engine::Json::parse(*field) : engine::Json();
    }

    std::shared_ptr<ZanGmConfig> config_;
    std::unique_ptr<ZanGmReporting> reporting_;
    std::unique_ptr<ZanGmPlayerProgress> progress_;

  private:
    std::filesystem::path prefsPath_;
    std::map<std::string, std::optional<platform::HttpResponse>> answers_;
};

}  // namespace reportingtest
