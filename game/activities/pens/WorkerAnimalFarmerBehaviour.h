#pragma once

#include "game/activities/pens/AnimalFarmerBehaviour.h"

namespace game {

// An attacker worker's pen farmer: the shared part as it stands.
class WorkerAnimalFarmerBehaviour : public AnimalFarmerBehaviour {};

}  // namespace game
