#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/rendering/Renderer.h"
#include "engine/ui/Graphic.h"
#include "game/activities/minigames/CandyTreeType.h"

namespace game {

class FoodBehaviour;
class SpawnPointBehaviour;

// One look of a candy tree, for one candy kind: a tree spot carries one per kind and shows the one of its
// own kind.
class CandyTree : public engine::Behaviour {
  public:
    // Scene data.
    game::CandyTreeType _candyTreeType = game::CandyTreeType::GummyBear;
    engine::Ref<engine::Renderer> _treeMesh;
    std::vector<engine::Ref<SpawnPointBehaviour>> _spawnPoints;
    // Each template carries a FoodBehaviour.
    std::vector<engine::Template> _candyPrefabs;
    engine::SpriteRef _candySprite;

    game::CandyTreeType CandyTreeType() const { return _candyTreeType; }
    engine::Renderer* TreeMesh() const { return _treeMesh.Get(); }
    // The candies now on the tree, filled at run time by the tree spot.
    std::vector<engine::Ref<FoodBehaviour>>& CandiesList() { return candies_; }
    const std::vector<engine::Ref<SpawnPointBehaviour>>& SpawnPoints() const { return _spawnPoints; }
    const std::vector<engine::Template>& CandyPrefabs() const { return _candyPrefabs; }
    const engine::SpriteRef& CandySprite() const { return _candySprite; }

  private:
    std::vector<engine::Ref<FoodBehaviour>> candies_;
};

}  // namespace game
