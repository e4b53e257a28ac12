#pragma once

#include "engine/math/Vector3.h"
#include "game/world/characters/Sport.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace content {

struct World;

// Plots the characters stand on in the shipped scene (the scooter stands on the grid manager's scooter
// plot).
inline constexpr int PersonalTrainerGridId = 5050;
inline constexpr int GymGoerGridId = 4749;

// The avatar's scooter side and the scooter on its stand by the scooter plot (with its glow and sign), the
// HUD's scooter card and NPC prompt in the in-game panel, the gym-goers' lines, a gym-goer and the
// personal trainer with its patrol and offer zones.
void BuildCharacterObjects(World& world);

// A sportsperson on a plot's ground, looping its exercise on the characters' controller.
engine::SceneObject& BuildSportsperson(engine::Transform& ground, engine::Vector3 localPosition,
                                       game::Sport sport);

}  // namespace content
