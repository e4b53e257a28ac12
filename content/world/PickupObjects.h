#pragma once

#include "engine/math/Vector3.h"
#include "game/activities/minigames/CandyTreeType.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace content {

// The food templates, registered by name: "Candy_<kind>" for each candy kind and "FoodIcon", the icon
// burst a food flies to the HUD.
void RegisterFoodTemplates();

// A candy tree spot: a trigger tagged "CandyTree" around the trunk, one look per candy kind with its
// spawn points and candy template (the spot's own kind shown), the stand point in front of the trunk, the
// run's camera and the full badge.
engine::SceneObject& BuildCandyTree(engine::Transform& parent, engine::Vector3 localPosition, int treeIndex,
                                    game::CandyTreeType type = game::CandyTreeType::GummyBear);

}  // namespace content
