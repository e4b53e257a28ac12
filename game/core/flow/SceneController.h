#pragma once

#include "foundation/helpers/SingletonBehaviour.h"

namespace game {

// The boot scene's controller: it waits for the backend's start-up gate and then loads the main scene.
// When the server requires a newer client, the game stays in the boot scene, where the update popup shows.
class SceneController : public ZantraUtils::SingletonBehaviour<SceneController> {
  public:
    // The gate is open: clears the tweens and loads the main scene, in single mode, unless an update is
    // required. "V118Scene" while the remote switch "v118MapEnabled" is on, else "Main".
    void InitializeGame();

  protected:
    void OnAwake() override;
};

}  // namespace game
