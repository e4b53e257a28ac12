/*
 * Prepares the state that game tests start from and offers shortcuts for a settings message and
 * the main controllers. SetUp must run first, since it creates the settings provider and binds the
 * player's statistics before a test raises events or adds controllers.
 */
#include "tests/support/game/GameCoreFixture.h"

#include <memory>

#include "backend/client/ZanGm.h"
#include "backend/remote/ZanGmRemoteSettings.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/flow/GameController.h"
#include "game/core/player/PlayerData.h"
#include "stats/store/BaseStatConverter.h"
#include "stats/store/PlayerStats.h"

namespace testsupport::game {

void GameCoreTest::SetUp() {
    EngineTest::SetUp();
    engine::Time::SetFixedDeltaTime(0.02f);
    // Called for its effect of creating the shared provider; the result is not needed here.
    ZantraGM::ZanGmRemoteSettings::Shared();
    ZantraGM::YolStats::JsonSerializerSettings settings;
    settings.Converters.push_back(std::make_shared<ZantraGM::YolStats::BaseStatConverter>());
    ZantraGM::YolStats::PlayerStats::Initialize(::game::PlayerData::Stats(), settings, true);
}

// The settings travel as JSON text inside the outer object, not as a nested object: {"a":1}
// becomes the string "{\"a\":1}". The player id is set before the event is raised, so listeners
// find both in agreement.
void GameCoreTest::ReceiveServerSettings(const engine::Json& settings) {
    ZantraGM::ZanGm::SetPlayerId(42);
    ZantraGM::ZanGm::Initialized().Raise(engine::Json{{"playerId", 42}, {"settings", settings.dump()}},
                                         ZantraGM::ZanGm::GameSettings());
}

::game::GameController& GameCoreTest::AddGameController() {
    return engine::SceneObject::Create("GameController").AddComponent<::game::GameController>();
}

::game::CalorieController& GameCoreTest::AddCalorieController() {
    return engine::SceneObject::Create("CalorieController").AddComponent<::game::CalorieController>();
}

}  // namespace testsupport::game
