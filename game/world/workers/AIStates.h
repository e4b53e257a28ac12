#pragma once

namespace game {

// A worker's state label. Farmer workers write RunningToTarget, RunningToStorage and Idle; attacker workers
// run on the label itself.
enum class AIStates : int {
    RunningToTarget = 0,
    Planting = 1,
    Watering = 2,
    Cutting = 3,
    RunningToStorage = 4,
    Idle = 5,
    ChasingAnimal = 6,
    FeedingAnimals = 7,
};

}  // namespace game
