#pragma once

#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

namespace game {
class EnergyFarmBehaviour;
class Player;
class PlayerEnergyFarmerBehaviour;
}  // namespace game

namespace content {

// The avatar's energy farmer, beside its crop farmer, with the same rage mode.
game::PlayerEnergyFarmerBehaviour& BuildAvatarEnergyFarmer(game::Player& avatar);

// An energy-drink station: a trigger around a shaker (the powder with its blend shape, the liquid and the
// drink-throwing particles), two drink spouts, a worker's patrol of three points and its waiting point, and
// the pooled left and right drinks, timed pick-ups with a rigid body.
game::EnergyFarmBehaviour& BuildEnergyFarm(engine::Transform& parent, engine::Vector3 localPosition);

}  // namespace content
