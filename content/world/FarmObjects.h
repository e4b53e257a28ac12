#pragma once

#include "engine/math/Vector3.h"
#include "game/activities/farms/FarmType.h"

namespace engine {
class Transform;
}

namespace game {
class FarmBehaviour;
class Player;
class PlayerFarmerBehaviour;
}  // namespace game

namespace content {

// The avatar's crop tools in its hands (seed bag, watering can, scythe and the powder bag, all hidden), the
// inverse kinematics that holds the can, and the avatar's crop farmer.
game::PlayerFarmerBehaviour& BuildAvatarFarmer(game::Player& avatar);

// A crop farm: a trigger over its bed of rows x columns seed points, 1.5 units apart and centred on the
// farm. Each point has its seed, its plant (with the spring effect), a collider tagged "SeedPoint" at
// ground height, its produce and its harvest burst.
game::FarmBehaviour& BuildCropFarm(engine::Transform& parent, engine::Vector3 localPosition,
                                   game::FarmType type, int rows, int columns);

}  // namespace content
