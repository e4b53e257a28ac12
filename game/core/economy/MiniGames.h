#pragma once

namespace game {

// The activity kinds. The values are distinct powers of two, but a variable holds one kind at a time
// (None when idle).
enum class MiniGames : int {
    None = 0,
    WalkingPad = 1,
    Boxing = 2,
    GymCenter = 4,
    Barbell = 8,
    CandyTree = 16,
    WallClimb = 32,
    RopeJump = 64,
    Farm = 128,
    Animal = 256,
    RandomCoin = 512,
    GatoradeFarm = 1024,
};

}  // namespace game
