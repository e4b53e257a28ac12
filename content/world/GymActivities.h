#pragma once

#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

namespace game {
class BarbellBehaviour;
class GymCenterBehaviour;
class RopeJumpBehaviour;
class WallClimbBehaviour;
}  // namespace game

namespace content {

// The gym's four spots, each built on a plot's ground at a local position, with its trigger tagged for
// the dispatcher and a close-up camera that stays off until a run. Stand points sit at the player offset
// above the ground, where the avatar's pivot is.

// A barbell on the floor (a solid bar) with the avatar's stand point behind it; the trigger and the spot
// are one object.
game::BarbellBehaviour& BuildBarbell(engine::Transform& ground, engine::Vector3 localPosition);

// An exercise mat; the trigger is a child of the spot. The avatar exercises one unit to the spot's right
// of the mat.
game::GymCenterBehaviour& BuildGymMat(engine::Transform& ground, engine::Vector3 localPosition,
                                      bool singleTap = false);

// A skipping rope whose handles hang from its frame, the stand point between them, the rope's simulation
// (switched off) and the floor marker; the trigger and the spot are one object.
game::RopeJumpBehaviour& BuildRopeJump(engine::Transform& ground, engine::Vector3 localPosition);

// A climbing wall three units high along the spot's x axis: the foot on its -z side, facing the wall, the
// top above it and the landing point beyond it on the +z side. The trigger and the spot are one object.
game::WallClimbBehaviour& BuildClimbingWall(engine::Transform& ground, engine::Vector3 localPosition);

}  // namespace content
