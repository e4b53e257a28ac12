#pragma once

#include "content/flow/GuideBuilder.h"

namespace engine {
class SceneObject;
class VirtualCamera;
}  // namespace engine

namespace game {
class InGameController;
}  // namespace game

namespace content {

struct World;

struct GameFlow {
    game::InGameController* InGame = nullptr;
    engine::VirtualCamera* PlayerCam = nullptr;
    engine::VirtualCamera* EndGameCam = nullptr;
    engine::SceneObject* ConfettiCam = nullptr;
    engine::SceneObject* Water = nullptr;
    Guide Guidance;
};

// What carries a world from its start-up into the running game: the level flow over the level
// templates, the guidance (GuideBuilder.h), the storage workers, the language table, the camera rig
// (the main camera with its brain, the player camera following the avatar, the end zone's camera off, the
// confetti camera hidden) and the water plane; the game controller is given its parts and rage mode its
// countdown on the in-game panel.
GameFlow BuildGameFlow(World& world);

}  // namespace content
