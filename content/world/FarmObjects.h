#pragma once

#include "engine/math/Vector3.h"
#include "game/activities/farms/FarmType.h"

namespace engine {
class PolyIk;
class Transform;
}  // namespace engine

namespace game {
class AnimationEvents;
class FarmBehaviour;
class FarmerBehaviour;
class HarvestTool;
class SeedTool;
class WaterTool;
class Player;
class PlayerFarmerBehaviour;
}  // namespace game

namespace content {

// A farmer's tools in a character's hands, all hidden: seed bag, watering can (held by the inverse
// kinematics), scythe and powder bag, reaching the seed points' colliders at ground height in front of a
// character whose pivot stands 1.46 above the ground.
struct CropTools {
    game::SeedTool* Seed = nullptr;
    game::WaterTool* Water = nullptr;
    game::HarvestTool* Harvest = nullptr;
    game::SeedTool* Powder = nullptr;
};
CropTools BuildCropTools(engine::Transform& hands, game::AnimationEvents* events, engine::PolyIk& ik);
// Every tool works for the farmer.
void AssignCropTools(const CropTools& tools, game::FarmerBehaviour& farmer);

// The avatar's crop tools in its hands (seed bag, watering can, scythe and the powder bag, all hidden), the
// inverse kinematics that holds the can, and the avatar's crop farmer.
game::PlayerFarmerBehaviour& BuildAvatarFarmer(game::Player& avatar);

// A crop farm: a trigger over its bed of rows x columns seed points, 1.5 units apart and centred on the
// farm. Each point has its seed, its plant (with the spring effect), a collider tagged "SeedPoint" at
// ground height, its produce and its harvest burst.
game::FarmBehaviour& BuildCropFarm(engine::Transform& parent, engine::Vector3 localPosition,
                                   game::FarmType type, int rows, int columns);

}  // namespace content
