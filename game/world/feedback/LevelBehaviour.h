#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/rendering/Material.h"

namespace game {

// The level object: the in-game controller loads one for the player's level and initialises it; it sets
// the level's sky and announces the level's start and end.
class LevelBehaviour : public engine::Behaviour {
  public:
    static engine::Event<>& Started();
    // (isSuccess) the level is complete.
    static engine::Event<bool>& Completed();

    // Scene data: the level's sky; none leaves the scene's sky as it is.
    engine::MaterialRef SkyMaterial;

    // Raises Started, makes the level's sky the scene's, then calls back (when given).
    void Initialize(std::function<void()> onInitialized);
    // The level holds nothing to release.
    void Dispose() {}
    // A success launches the confetti; Completed follows delayTime seconds of real time later.
    void Complete(bool isSuccess, float delayTime);
};

}  // namespace game
