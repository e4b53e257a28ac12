#pragma once

#include <optional>
#include <string>
#include <vector>

#include "backend/client/ZanGm.h"
#include "backend/client/ZanGmController.h"
#include "backend/identity/GameSettings.h"
#include "backend/identity/ZanGmConfig.h"
#include "backend/net/ZanGmSecurity.h"
#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/json/JsonUtility.h"
#include "platform/http/HttpClient.h"
#include "platform/network/Reachability.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/backend/BackendAnswers.h"

namespace clienttest {

constexpr const char* kComponentKey = "component-key";
constexpr const char* kToken = "TokenABCdefghijk";

// The backend controller in a scene, the scripted HTTP client and the scripted connectivity.
class ClientTest : public testsupport::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Time::SetFixedDeltaTime(0.02f);
        engine::Application::SetVersion("1.18");
        // Once anything is scripted, every other path fails as a connection error: nothing leaves the
        // machine, whatever the client's parts post.
        Http().Script("/unscripted", platform::HttpResponse::Answer(404, ""));
        Online(true);
    }

    static platform::DefaultHttpClient& Http() { return platform::DefaultHttpClient::Instance(); }
    static void Online(bool online) {
        platform::DefaultReachability::Instance().Script(online ? platform::NetworkReachability::LocalNetwork
                                                                : platform::NetworkReachability::None);
    }

    // The controller placed and woken as the boot scene does it, with its scene data set before it wakes.
    ZantraGM::ZanGmController& Boot(bool remotePlayerData, int gameId = 7,
                                    bool initializeAutomatically = true) {
        auto& object = engine::SceneObject::Create("ZanGmController");
        object.SetActive(false);
        auto& controller = object.AddComponent<ZantraGM::ZanGmController>();
        controller.SetGameId(gameId);
        controller.SetSecretKey(kComponentKey);
        ZantraGM::GameSettings settings;
        settings.RemotePlayerDataEnabled = remotePlayerData;
        settings.InitializeAutomatically = initializeAutomatically;
        controller.SetGameSettings(settings);
        object.SetActive(true);
        return controller;
    }

    // A handshake answer: return code 0, the player id, the server's game settings as text, and more.
    static std::string Answer(const engine::Json& gameSettings, engine::Json members = engine::Json::object(),
                              std::int64_t playerId = 42) {
        engine::Json all = engine::Json::object();
        all["playerId"] = playerId;
        all["gameSettings"] = gameSettings.dump();
        for (auto& [key, value] : members.items()) all[key] = value;
        return testsupport::backend::ServerAnswer(0, all);
    }
    // Answers for a path come in turn, the last one repeating; appending to a script therefore delays it.
    static void ScriptHandshake(const std::string& body, long code = 200) {
        Http().Script("/initialize", platform::HttpResponse::Answer(code, body));
    }
    // From now on every handshake gets this answer (the other scripts go).
    static void ReplaceHandshakeScript(const std::string& body, long code = 200) {
        Http().UseNetwork();
        Http().Script("/unscripted", platform::HttpResponse::Answer(404, ""));
        ScriptHandshake(body, code);
    }

    static ZantraGM::ZanGmConfig::PayloadKey TokenKey() {
        return *ZantraGM::ZanGmConfig::SecurityKeyFor(kToken);
    }
    static std::string Seal(const std::string& text) {
        return ZantraGM::ZanGmSecurity::Encrypt(text, TokenKey());
    }

    static std::vector<platform::HttpCall> Handshakes() { return Http().CallsTo("/initialize"); }
};

}  // namespace clienttest
