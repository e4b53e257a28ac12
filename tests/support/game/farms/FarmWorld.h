#pragma once

#include "engine/math/Vector3.h"
#include "tests/support/game/world/AvatarWorld.h"

namespace game {
class FarmBehaviour;
class MiniGameStartUIElement;
class PlayerFarmerBehaviour;
}  // namespace game

namespace testsupport::game {

// The avatar world with the farming parts: the avatar's tools and crop farmer, the job-state store, a
// start panel, and a burger farm of one row of three points on plot 4750, its points at x 498.5, 500 and
// 501.5 (z 470). LoadFarmWorld loads it as LoadWorld does; calling it again is a restart: the scene is
// loaded anew over the same preference store.
class FarmWorldTest : public AvatarWorldTest {
  protected:
    void LoadFarmWorld();

    // Moves the avatar along x at walking pace, one physics step per 0.1 units.
    void WalkTo(float x);
    // The avatar just west of the farm, facing +z, its tools over the row of points.
    void StandBesideFarm();
    void ClickStart();

    ::game::FarmBehaviour* farm = nullptr;
    ::game::PlayerFarmerBehaviour* farmer = nullptr;
    ::game::MiniGameStartUIElement* panel = nullptr;
    engine::SceneObject* panelContainer = nullptr;
};

}  // namespace testsupport::game
