#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/math/Vector3.h"
#include "game/activities/farms/FarmWorkingType.h"
#include "game/activities/farms/SeedStatus.h"

namespace game {

class FarmBehaviour;
class FarmerBehaviour;

// One planting spot of a crop farm: Empty, sown (Seed), grown (Plant), and empty again once harvested.
// Farmers' tools change it with a growth animation and announce the change; a farm restoring its record
// or following its group sets it at once and silently. Every harvest is announced with its farmer.
class SeedPoint : public engine::Behaviour {
  public:
    // Raised after an animated change that asked for it.
    static engine::Event<SeedPoint*>& SeedStatusChanged();
    // Raised after every harvest, an instant one too; the farmer is none for a harvest without one.
    static engine::Event<FarmerBehaviour*, SeedPoint*>& HarvestDone();

    // Scene data.
    engine::Ref<engine::SceneObject> SeedObject;
    engine::Ref<engine::SceneObject> PlantObject;
    // One unit of produce, spawned at a harvest by the farmer.
    engine::Template ProduceTemplate;
    engine::Vector3 _seedTargetScale = engine::Vector3::One();
    engine::Vector3 _plantTargetScale = engine::Vector3::One();
    engine::Template _harvestParticle;

    // Lengths of the last growth animations.
    float SeedDuration = 1.0f;
    float PlantDuration = 1.0f;

    game::SeedStatus SeedStatus() const { return _seedStatus; }
    FarmerBehaviour* CurrentFarmer() const { return _currentFarmer.Get(); }
    FarmBehaviour* ParentFarm() const { return _farmBehaviour.Get(); }
    void SetParentFarm(FarmBehaviour* farm);

    // The farmer's current group holds this point's farm, or a farm that lists it as a partner.
    bool CanDo(const FarmerBehaviour& farmer) const;

    void PrepareSeed(FarmerBehaviour* farmer, bool quickPrepare, bool sendStatusChangedEvent);
    void PreparePlant(FarmerBehaviour* farmer, bool quickPrepare, bool sendStatusChangedEvent);
    void Harvest(FarmerBehaviour* farmer, bool quickPrepare, bool sendStatusChangedEvent);

    // Ready for a step, without a farmer: Harvest grows the plant, Water sows, Sow harvests a plant (a
    // point at Seed stays so).
    void ForceReady(FarmWorkingType step, bool quickPrepare, bool sendEvent);
    // Brought to a status on behalf of a farmer: Empty harvests only a plant.
    void ForceReady(FarmerBehaviour* farmer, game::SeedStatus status, bool quickPrepare, bool sendEvent);
    // Back to Empty with nothing shown, no animation, particle or event.
    void ResetSeed();

    void Awake() override;

  private:
    // Takes the farmer and tells whether the change may go ahead.
    bool BeginChange(FarmerBehaviour* farmer, game::SeedStatus target);
    bool IsInstant(bool quickPrepare) const;
    void PlayHarvestParticle();
    static void Show(const engine::Ref<engine::SceneObject>& object, bool shown);
    void Grow(engine::SceneObject& object, engine::Vector3 target, float duration, bool announce);

    game::SeedStatus _seedStatus = game::SeedStatus::Empty;
    engine::Ref<FarmBehaviour> _farmBehaviour;
    engine::Ref<FarmerBehaviour> _currentFarmer;
};

}  // namespace game
