#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "game/activities/farms/BaseSyncFarmBehavior.h"
#include "game/activities/farms/PlantFarmState.h"
#include "game/activities/farms/SeedStatus.h"

namespace game {

class NavigationTutorialTarget;
class SeedPoint;

// A crop farm: a bed of seed points that farmers sow, water and harvest in turn. When nearly all points
// have reached a step's result it completes the rest, helps its partners over the same threshold and moves
// on, announcing the next step. It builds the sorted bed of its group that workers patrol, carries the
// regional calorie multiplier, and keeps its statuses and step in the preference store.
class FarmBehaviour : public BaseSyncFarmBehavior {
  public:
    // Scene data: the guide goal a completed harvest fulfils.
    engine::Ref<game::NavigationTutorialTarget> NavigationTutorialTarget;
    float _autoCompleteTreshold = 0.9f;
    bool CalorieMultiplierActivated = false;

    const std::vector<engine::Ref<SeedPoint>>& SeedPoints() const { return _seedPoints; }
    const std::vector<engine::Ref<SeedPoint>>& SyncSeedPoints() const { return _syncSeedPoints; }
    int SeedPointCount() const { return static_cast<int>(_seedPoints.size()); }
    // "FarmBehaviour_<plot id>", also the record's preference key.
    std::string FarmId() const;
    float CalorieMultiplier() const { return CalorieMultiplierActivated ? _calorieMultiplier : 1.0f; }
    // Stores the multiplier only; it applies once activated.
    void SetCalorieMultiplier(float value) { _calorieMultiplier = value; }
    PlantFarmState* FarmState() const { return _farmState.get(); }

    // The points a step may leave undone before the farm completes the rest: whole part of
    // (1 - threshold) x count, plus one, in single precision.
    static int AllowedRemaining(float threshold, int count);

    void OnSeedStatusChanged(SeedPoint* point);
    // Every own point made ready for the step (animated, unannounced), then the step is taken over; no
    // completion is announced.
    void ForceReady(FarmWorkingType step);
    void PrepareSyncSeedPoints(bool forceUpdate);
    void UpdateSyncFarmsSyncSeeds(bool forceUpdate);
    std::vector<engine::Vector3> GetMovementPath() override;
    void OnRegionFarmUnlocked(game::FarmType type, float multiplier);
    void OnReset();

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

  protected:
    void OnGameInitialized() override;
    void OnInitializeWithGridOpened(FarmWorkingType step) override;

  private:
    void TakeRegionMultiplier();
    void AutoCompleteSyncFarms(const SeedPoint& point);
    void CompleteGuideGoal();
    // Brings the bed to the record, or to a fresh state when the record does not fit the farm.
    void Restore(const PlantFarmStateData& record);
    // Why the record cannot be applied to this farm, or empty when it can.
    std::string RecordFault(const PlantFarmStateData& record) const;
    void ApplyRecord(const PlantFarmStateData& record);
    // A restored bed that can never complete its step is moved on (when its step's work is in fact done)
    // or started afresh.
    void UnlockStuckStep();
    void StartFresh();
    std::vector<engine::Ref<BaseSyncFarmBehavior>> ReadyPartners() const;
    void UnsubscribeAll();

    std::vector<engine::Ref<SeedPoint>> _seedPoints;
    std::vector<engine::Ref<SeedPoint>> _syncSeedPoints;
    std::unique_ptr<PlantFarmState> _farmState;
    float _calorieMultiplier = 1.0f;
    bool seedListening_ = false;
    bool resetListening_ = false;
    bool regionListening_ = false;
};

}  // namespace game
