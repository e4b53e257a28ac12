#pragma once

#include "engine/core/Component.h"

namespace engine {

// The simulation of the scene's ropes; switched on only while ropes move. Nothing is simulated here: the
// switch is what the game sets and reads.
class RopeSolver : public Behaviour {};

// Steps the rope solver on the fixed step; switched together with it.
class RopeFixedUpdater : public Behaviour {};

// The rope physics' view of the scene's colliders, one per scene.
class RopeColliderWorld : public Component {};

}  // namespace engine
