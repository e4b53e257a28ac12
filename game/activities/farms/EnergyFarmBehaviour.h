#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/math/Vector3.h"
#include "engine/rendering/LiquidVolume.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/rendering/SkinnedMeshRenderer.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "game/activities/farms/BaseFarmBehaviour.h"
#include "game/activities/farms/EnergyFarmState.h"
#include "game/activities/farms/EnergyWorkingType.h"
#include "game/core/economy/ICalorieSource.h"

namespace game {

class EnergyStatus;
class IEnergyFarmer;

// The energy-drink farm: a shaker station that one energy farmer at a time works through a cycle of four
// timed stages. The farmer starts Powder and Water; Shake and Collect follow by themselves, and Collect
// throws out the cycle's drinks in pairs, which pay the player's calories when the player did the watering.
// Farmers arriving while another works wait in a queue. Across restarts only a pending Water is kept.
class EnergyFarmBehaviour : public BaseFarmBehaviour, public ICalorieSource {
  public:
    // Scene data.
    std::vector<engine::Ref<engine::ParticleSystem>> _particles;
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> _powderRenderers;
    std::vector<engine::Ref<engine::LiquidVolume>> _liquidVolumes;
    engine::Ref<engine::SceneObject> _parent;
    engine::Ref<engine::SceneObject> _workerTarget;
    engine::Ref<engine::SceneObject> _workerStorageFullTarget;
    float _powderStatusDuration = 3.0f;
    float _waterStatusDuration = 3.0f;
    float _shakeStatusDuration = 2.0f;
    float _collectItemBetweenDuration = 0.3f;
    int _collectItemCount = 16;
    float _shakeStrange = 0.1f;
    engine::Vector3 _shakeVector{0.0f, 1.0f, 0.0f};
    float _minimumLiquidLevel = 0.4f;
    float _maximumLiquidLevel = 0.9f;
    float _shakeDurationMultiplier = 0.9f;
    engine::Ref<engine::SceneObject> _leftTarget;
    engine::Ref<engine::SceneObject> _rightTarget;
    // Pooled FarmFoodBehaviour templates with a rigid body.
    engine::Template _energyDrink;
    engine::Template _energyDrinkRight;
    bool CalorieMultiplierActivated = false;

    // Seconds between a completed Water or Shake and the start of the next stage, in real time.
    static constexpr float AutoStartDelay = 0.2f;

    EnergyStatus* CurrentStatus() const { return _currentStatus.get(); }
    int CollectItemCount() const { return _collectItemCount; }
    IEnergyFarmer* WateredFarmer() const;
    IEnergyFarmer* CurrentFarmer() const;
    // "EnergyFarmBehaviour_<plot id>", also the record's preference key.
    std::string FarmId() const;
    float CalorieMultiplier() const { return CalorieMultiplierActivated ? _calorieMultiplier : 1.0f; }
    // Stores the multiplier only; it applies once activated.
    void SetCalorieMultiplier(float value) { _calorieMultiplier = value; }
    EnergyFarmState* FarmState() const { return _energyFarmState.get(); }

    // Raised with the new stage after every stage change.
    engine::Event<EnergyStatus*>& EnergyStatusChanged() { return energyStatusChanged_; }

    static EnergyWorkingType GetEnergyWorkingType(const EnergyStatus* status);

    // Only energy farmers count: the first takes the slot, later ones queue silently until it is free.
    void EnterFarmArea(IBaseFarmer* farmer) override;
    void ExitFarmArea(IBaseFarmer* farmer) override;
    // The children of the worker target, in child order.
    std::vector<engine::Vector3> GetMovementPath() override;
    engine::Vector3 GetStorageFullPosition() const;
    void StopStatusIfStopable();
    virtual void PrepareEnergyTool(EnergyStatus* status);
    void OnRegionEnergyFarmUnlocked(float multiplier);
    // Pays one drink to the farmer: calories only when it is the player's energy farmer.
    void CollectCallback(IEnergyFarmer* farmer);

    CalorieSourceKind SourceKind() const override { return CalorieSourceKind::EnergyDrinkFarm; }
    int ShareCount() const override { return _collectItemCount; }

    void Awake() override;
    void OnDestroy() override;

  protected:
    void OnGameInitialized() override;

  private:
    struct FarmerSlot {
        IBaseFarmer* Base = nullptr;
        IEnergyFarmer* Energy = nullptr;
        engine::Ref<engine::Object> Alive;
        bool Live() const { return Energy && Alive; }
    };
    static FarmerSlot SlotOf(IBaseFarmer* farmer);

    void TakeRegionMultiplier();
    // Why the record cannot be applied, or empty when it can.
    std::string RecordFault(const EnergyFarmStateData& record) const;
    std::shared_ptr<EnergyStatus> ChangeEnergyStatus(const std::shared_ptr<EnergyStatus>& old);
    float GetStatusDuration(EnergyWorkingType kind) const;
    void HandOverSlot();
    void StartLater(EnergyWorkingType kind);
    void SetLiquidLevel(float level);
    void SetPowderWeight(float weight);
    void ThrowDrink(const engine::Template& drink, const engine::SceneObject* target,
                    const FarmerSlot& payee);
    engine::Routine CollectEnergyDrinks();

    void OnEnergyStatusStarted();
    void OnEnergyStatusUpdate(float progress);
    void OnEnergyStatusCompleted();

    std::shared_ptr<EnergyStatus> _currentStatus;
    FarmerSlot _energyFarmer;
    FarmerSlot _wateredFarmer;
    std::vector<FarmerSlot> _waitingFarmers;
    std::unique_ptr<EnergyFarmState> _energyFarmState;
    float _calorieMultiplier = 1.0f;
    bool regionListening_ = false;
    engine::Tween shake_;
    engine::Event<EnergyStatus*> energyStatusChanged_;
};

}  // namespace game
