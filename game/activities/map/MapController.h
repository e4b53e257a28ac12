#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "foundation/helpers/SingletonBehaviour.h"
#include "game/activities/farms/FarmType.h"
#include "game/activities/minigames/CandyTreeType.h"
#include "game/world/animals/AnimalType.h"

namespace game {

class GridBehaviour;
class MapElement;
class MapRegion;

// The map's regions: a region unlocks when its bridge plot opens (at start, every region whose bridge is
// already open, in ascending region number, so the multipliers of the last run come back in the same
// order). With the regional multiplier switched on, each unlock grants the kinds of farm and tree found
// in the regions before it a calorie multiplier that grows by the remote step with every further unlock.
// The journey reset takes the farms' multipliers back to 1; candy trees keep theirs.
class MapController : public ZantraUtils::SingletonBehaviour<MapController> {
  public:
    // A region granted the multiplier to the crop farms of a kind.
    static engine::Event<FarmType, float>& RegionFarmUnlocked();
    static engine::Event<AnimalType, float>& RegionAnimalUnlocked();
    static engine::Event<CandyTreeType, float>& RegionTreeUnlocked();
    static engine::Event<float>& RegionEnergyFarmUnlocked();

    // Scene data: every region of the scene.
    std::vector<engine::Ref<MapRegion>> MapRegions;

    bool IsInitialized() const { return _isInitialized; }
    // Opens or closes the in-game panel's world map, once the regions are set up.
    void EnableMap(bool enable);

    void Update() override;
    void OnDestroy() override;

  protected:
    void OnAwake() override;

  private:
    void SetUp();
    engine::Routine WaitForPanel();
    void UnlockOpenedRegions();
    std::vector<MapRegion*> SortedRegions() const;
    void OnGridOpened(GridBehaviour* grid);
    void OnRegionLockStatusChanged(MapRegion* region, bool status);
    void OnReset();
    void Unsubscribe();

    bool _isInitialized = false;
    engine::Ref<MapElement> _mapElement;
    bool subscribed_ = false;
    std::vector<engine::Ref<MapRegion>> listenedRegions_;
};

}  // namespace game
