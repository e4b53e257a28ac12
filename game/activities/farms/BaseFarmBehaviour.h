#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "game/activities/farms/FarmType.h"
#include "game/activities/farms/FarmWorkingType.h"

namespace game {

class GridBehaviour;
class IBaseFarmer;

// A farm standing on a land plot, whose trigger volume is the farm area. It keeps the farmers inside the
// area, the crop step it waits for and the path a worker patrols on it; it sets itself up one fixed-step
// length after the game is initialised, once the saved plots are open, and hears its plot being bought.
class BaseFarmBehaviour : public engine::Behaviour {
  public:
    // Scene data.
    game::FarmType FarmType = game::FarmType::Burger;
    // Found on the farm's object or its nearest ancestor at set-up when the scene leaves it unset.
    engine::Ref<GridBehaviour> ParentGridBehaviour;
    // The farm may offer the one free rewarded start.
    bool CanFreeRewarded = false;
    // Set up and counted in group steps.
    bool FarmReady = false;

    engine::Event<BaseFarmBehaviour*>& FarmWorkStarted() { return farmWorkStarted_; }
    // Raised once the step has moved on, so listeners read the step that comes next.
    engine::Event<BaseFarmBehaviour*>& FarmWorkCompleted() { return farmWorkCompleted_; }

    FarmWorkingType CurrentWorkingType() const { return _currentWorkingType; }
    // The farmers inside the area, in order of entry; farmers that are gone are left out.
    std::vector<IBaseFarmer*> Farmers() const;
    bool IsActiveAndFarmReady() const { return IsActiveAndEnabled() && FarmReady; }

    // A farmer that enters twice is listed twice; an exit removes one entry.
    virtual void EnterFarmArea(IBaseFarmer* farmer);
    virtual void ExitFarmArea(IBaseFarmer* farmer);
    // The worker's patrol path; the base's is the farm's own position.
    virtual std::vector<engine::Vector3> GetMovementPath();

    static FarmWorkingType GetNextFarmWorkingType(FarmWorkingType type);
    void ChangeFarmWorkingType();
    void OnWorkCompleted();
    void OnWorkStarted();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  protected:
    virtual void OnGameInitialized() {}
    virtual void OnGridPrepared() {}

    FarmWorkingType _currentWorkingType = FarmWorkingType::Sow;
    struct FarmerEntry {
        IBaseFarmer* Farmer = nullptr;
        engine::Ref<engine::Object> Alive;
    };
    std::vector<FarmerEntry> _farmers;

  private:
    void SetUp();
    void UnsubscribeGrid();

    engine::Ref<GridBehaviour> subscribedGrid_;
    engine::Event<BaseFarmBehaviour*> farmWorkStarted_;
    engine::Event<BaseFarmBehaviour*> farmWorkCompleted_;
};

}  // namespace game
