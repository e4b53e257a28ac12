#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "game/core/workers/WorkerCollectTypes.h"
#include "game/world/animals/AnimalType.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace game {
class AnimalFarmBehaviour;
class AttackerAIBehaviour;
class PlayerAnimalFarmerBehaviour;
class RegionalWorkerController;
}  // namespace game

namespace content {

// The pen templates, registered by name: "Animal_<kind>" and "Meat_<kind>" for each animal kind and
// "FoodBurst", the food particles a feeding farmer throws.
void RegisterPenTemplates();

// An animal pen: its area trigger, its "needs food" badge and a row of troughs along the pen's +z side,
// each with its heap, its feeding point in front of it and three points its animal wanders between.
game::AnimalFarmBehaviour& BuildAnimalPen(engine::Transform& parent, engine::Vector3 localPosition,
                                          game::AnimalType type = game::AnimalType::Pig, int troughCount = 2);

// Whether the product comes from a pen's animals.
bool IsPenProduct(game::WorkerCollectTypes product);

// A region's pen worker under its controller, hidden until hired: its body collider (off until it chases),
// its agent, its body and arms animators (the arms throw food at each swing while the bucket is out), its
// food bucket and stick, the sack and the storage-full badge.
game::AttackerAIBehaviour& BuildAttackerWorker(game::RegionalWorkerController& controller, int regionId,
                                               game::WorkerCollectTypes product,
                                               std::vector<int> targetGridIds);

// The avatar's pen farmer with its food bucket, its sticks and the food bursts, on the avatar's root.
game::PlayerAnimalFarmerBehaviour& AddPlayerAnimalFarmer(engine::SceneObject& avatar);

}  // namespace content
