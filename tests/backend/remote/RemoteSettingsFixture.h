#pragma once

#include <string>
#include <vector>

#include "backend/client/ZanGm.h"
#include "backend/remote/ZanGmRemoteSettings.h"
#include "engine/core/Event.h"
#include "engine/core/Time.h"
#include "engine/json/JsonUtility.h"
#include "tests/support/EngineFixture.h"

namespace remotetest {

// Drives the provider as the handshake does: answers through ZanGm::Initialized, connection trouble
// through ZanGm::StatusChanged; records the provider's notifications.
class RemoteSettingsTest : public testsupport::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Time::SetFixedDeltaTime(0.02f);
        // Made first, as the backend controller's own remote variable makes it before anything else.
        Provider();
    }

    ZantraGM::ZanGmRemoteSettings& Provider() { return *ZantraGM::ZanGmRemoteSettings::Shared(); }

    // Applies an answer: the player id first, then the initialised event, as the handshake does.
    static void Answer(const engine::Json& parameters) {
        ZantraGM::ZanGm::SetPlayerId(42);
        ZantraGM::ZanGm::Initialized().Raise(parameters, ZantraGM::ZanGm::GameSettings());
    }
    static void AnswerWithSettings(const std::string& settingsText) {
        Answer(engine::Json{{"playerId", 42}, {"settings", settingsText}});
    }
    static void NoConnection() {
        ZantraGM::ZanGm::SetStatus(ZantraGM::InitializationStatus::WaitingToConnectInternet);
    }

    // Records every Initialized and RemoteSettingsReceived of the provider from now on.
    void Watch() {
        onInitialized_ = engine::Delegate<bool>::Wrap([this](bool ok) { initialized.push_back(ok); });
        onReceived_ = engine::Delegate<bool>::Wrap([this](bool ok) { received.push_back(ok); });
        Provider().Initialized().Subscribe(onInitialized_);
        Provider().RemoteSettingsReceived().Subscribe(onReceived_);
    }

    std::vector<bool> initialized;
    std::vector<bool> received;

  private:
    engine::Delegate<bool> onInitialized_;
    engine::Delegate<bool> onReceived_;
};

// Counts a variable's ValueUpdated.
struct UpdateCounter {
    template <class Variable>
    explicit UpdateCounter(Variable& variable) : handler(engine::Delegate<>::Wrap([this] { ++count; })) {
        variable.ValueUpdated().Subscribe(handler);
    }
    int count = 0;
    engine::Delegate<> handler;
};

}  // namespace remotetest
