#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "game/activities/farms/FarmType.h"
#include "game/activities/map/MapRegionData.h"
#include "game/activities/minigames/CandyTreeType.h"
#include "game/world/animals/AnimalType.h"

namespace game {

class AnimalFarmBehaviour;
class CandyTreeBehaviour;
class EnergyFarmBehaviour;
class FarmBehaviour;

// A region's crop farms, animal pens and candy trees with their kinds, in the scene's order, which decides
// the farm of a kind read first.
using SerializableFarms = std::vector<std::pair<engine::Ref<FarmBehaviour>, FarmType>>;
using SerializableAnimalFarms = std::vector<std::pair<engine::Ref<AnimalFarmBehaviour>, AnimalType>>;
using SerializableTrees = std::vector<std::pair<engine::Ref<CandyTreeBehaviour>, CandyTreeType>>;

// One map region in the scene: its record (its own copy, made when it wakes), the box that covers it and
// what stands in it. It forwards its record's lock changes with itself.
class MapRegion : public engine::Behaviour {
  public:
    // Scene data.
    MapRegionData _mapRegionData;
    engine::Ref<engine::BoxCollider> _boxCollider;
    SerializableFarms _farms;
    SerializableAnimalFarms _animalFarms;
    SerializableTrees _trees;
    std::vector<engine::Ref<EnergyFarmBehaviour>> _energyFarms;

    engine::Event<MapRegion*, bool>& LockStatusChanged() { return lockStatusChanged_; }

    MapRegionData& GetMapRegionData() { return *data_; }
    // The map overlay's cards share the record, so that it outlives whichever of them goes first.
    const std::shared_ptr<MapRegionData>& SharedMapRegionData() const { return data_; }
    const SerializableFarms& Farms() const { return _farms; }
    const SerializableAnimalFarms& AnimalFarms() const { return _animalFarms; }
    const SerializableTrees& Trees() const { return _trees; }
    const std::vector<engine::Ref<EnergyFarmBehaviour>>& EnergyFarms() const { return _energyFarms; }
    bool IsUnlocked() const { return data_->IsUnlocked(); }
    int BridgeGridID() const { return data_->BridgeGridID; }
    int RegionID() const { return data_->RegionID; }

    void Unlock() { data_->Unlock(); }
    void UpdatePlayerPosition(engine::Vector3 worldPosition);
    // The position across the region's box, 0 to 1 on each axis inside it.
    engine::Vector2 GetOffsetPosition(engine::Vector3 worldPosition) const;

    void Awake() override;

  private:
    void OnLockStatusChanged(bool status) { lockStatusChanged_.Raise(this, status); }

    std::shared_ptr<MapRegionData> data_ = std::make_shared<MapRegionData>();
    engine::Event<MapRegion*, bool> lockStatusChanged_;
};

}  // namespace game
