#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/routine/Routine.h"
#include "game/activities/pens/AnimalFarmWorkingType.h"
#include "game/world/workers/WorkerAIBehaviour.h"

namespace game {

class AnimalBehaviour;
class AnimalFarmBehaviour;
class BarnBuildingBehaviour;
class FeedingTrough;
class IAnimalFarmer;
class RegionalWorkerController;
class WorkerAnimalFarmerBehaviour;

// The worker of an animal pen. It walks from its region's barn to the pen on its target plot, fills the
// troughs or chases the fed animals with its stick as the pen asks, carries what it harvested back to the
// barn and waits while the barn is full. It has no state objects: each frame it acts on its state label.
class AttackerAIBehaviour : public WorkerAIBehaviour {
  public:
    // Troughs to fill and animals to chase in one pass, and the most one trip hands in.
    static constexpr int TargetCount = 4;
    static constexpr float ArrivalDistance = 1.0f;
    // Horizontal distance at which a trough or an animal counts as visited.
    static constexpr float VisitDistance = 0.1f;
    // Delays in real time.
    static constexpr float DestinationDelaySeconds = 0.15f;
    static constexpr float ParticleCheckDelaySeconds = 1.0f;
    static constexpr float ParticleIntervalSeconds = 60.0f;
    static constexpr float FeedingEndIdleSeconds = 0.24f;
    static constexpr float ReselectDelaySeconds = 5.0f;

    // Scene data.
    engine::Ref<WorkerAnimalFarmerBehaviour> _animalFarmerBehaviour;
    engine::Ref<engine::SceneObject> _sackObject;
    engine::Ref<engine::SceneObject> _storageFullCanvas;
    // On only while chasing, so that the pen's animals take hits from it.
    engine::Ref<engine::Collider> _collider;
    float _feedingSpeed = 3.0f;

    void Move() override;
    void ResetWorker() override;

    // Asks the region's barn whether this worker's product is full there; the badge shows it only while
    // the worker stands idle.
    bool CheckStorageFull();
    void ResetSpeed();
    void SetFeedingSpeed();

    AnimalFarmBehaviour* Farm() const { return _farmBehaviour.Get(); }
    engine::Vector3 TargetPosition() const { return _targetPosition; }
    engine::Vector3 StoragePosition() const { return _storagePosition; }
    int TargetAnimalAmount() const { return _targetAnimalAmount; }
    int TargetFeedingTroughAmount() const { return _targetFeedingTroughAmount; }
    bool RewardCollectable() const { return _rewardCollectable; }
    // Harvesting hits of this worker's stick since its chase began, as carried to the barn.
    int GatheredAmount() const { return gathered_; }
    // The troughs and animals in visiting order.
    const std::vector<engine::Ref<FeedingTrough>>& FeedingTroughs() const { return _feedingTroughs; }
    const std::vector<engine::Ref<AnimalBehaviour>>& Animals() const { return _animals; }
    const std::string& FeedParticleRoutineKey() const { return _feedParticleRoutine; }
    bool IsFeedParticleLoopRunning() const;

    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

  private:
    RegionalWorkerController* Region() const;
    BarnBuildingBehaviour* Barn() const;
    IAnimalFarmer* Farmer() const;
    engine::Vector3 Here() const;
    void SetDestination(engine::Vector3 point);
    void SetPreset(bool idle, bool moving, bool harvesting);
    void SetAnimatorBool(const char* name, bool value);
    void ShowSack(bool shown);
    void ShowBadge(bool shown);
    void SetColliderEnabled(bool enabled);
    // Runs the action after the delay in real time, unless the worker has been reset or has gone.
    void After(float seconds, std::function<void()> action);

    void RunToTarget();
    void RunToStorage();
    void FindTarget();
    void SelectJob();
    void FeedingStep();
    void FinishFeeding();
    void ChasingStep();
    void FinishChase();
    void IdleStep();
    void CollectReward();
    void TakeTool(AnimalFarmWorkingType type);
    void StopFeedParticleLoop();
    engine::Routine FeedParticleLoop();
    void OnAnimalHarvested(AnimalBehaviour* animal, IAnimalFarmer* farmer);
    void ListenForHarvests(bool listen);

    engine::Vector3 _targetPosition;
    engine::Vector3 _storagePosition;
    int _targetAnimalAmount = TargetCount;
    int _targetFeedingTroughAmount = TargetCount;
    bool _rewardCollectable = false;
    std::vector<engine::Ref<FeedingTrough>> _feedingTroughs;
    std::vector<engine::Ref<AnimalBehaviour>> _animals;
    bool animalsKnown_ = false;
    engine::Ref<AnimalFarmBehaviour> _farmBehaviour;
    std::string _feedParticleRoutine;
    bool _feedingStateFinished = false;
    bool _harvestStateFinished = false;
    float _initialZPos = 0.0f;
    int gathered_ = 0;
    // Set by Move, cleared by the reset: a worker that has not been sent out does nothing of its own.
    bool sent_ = false;
    // Bumped by the reset, so that actions delayed before it do nothing.
    std::uint64_t generation_ = 0;
    // The feeding pass that has scheduled its particle check; passes are numbered from 1.
    std::uint64_t feedingPass_ = 0;
    bool particleCheckScheduled_ = false;
    bool harvestListening_ = false;
};

}  // namespace game
