#pragma once

#include <string>

#include "engine/json/JsonUtility.h"
#include "tests/support/EngineFixture.h"

namespace game {
class CalorieController;
class GameController;
}  // namespace game

namespace testsupport::game {

// The game core over a fresh preference store: the remote-settings provider exists (as the backend
// controller makes it first), the player model is bound to the statistics store and loaded with its
// defaults, and the fixed step is 0.02 s.
class GameCoreTest : public EngineTest {
  protected:
    void SetUp() override;

    // The handshake's answer carrying this settings object, as the server sends it.
    static void ReceiveServerSettings(const engine::Json& settings);

    // The main scene's controllers, each on an object of its own.
    static ::game::GameController& AddGameController();
    static ::game::CalorieController& AddCalorieController();
};

}  // namespace testsupport::game
