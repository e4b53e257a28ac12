#pragma once

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/core/workers/WorkerCollectTypes.h"
#include "game/world/workers/AIStates.h"

namespace game {

enum class WorkerType : int {
    Farmer = 0,
    Attacker = 1,
};

// A hired AI worker of a map region: it works one plot of the region and brings its product to the
// region's barn. Its speed follows its level; the journey reset returns it to its unhired state.
class WorkerAIBehaviour : public engine::Behaviour {
  public:
    static constexpr float MaxWorkerSpeed = 9.0f;

    // Scene data.
    WorkerType Type = WorkerType::Farmer;
    engine::Ref<engine::Animator> animator;
    WorkerCollectTypes CollectType = WorkerCollectTypes::Burger;
    int RegionId = 1;
    engine::Ref<engine::NavMeshAgent> navMeshAgent;
    int StorageGridId = 0;
    // The plots it may work, in order of preference.
    std::vector<int> TargetGridIds;

    AIStates State = AIStates::Idle;
    // The plot being worked; 0 while none.
    int TargetGridId = 0;

    float WorkerSpeed() const { return _workerSpeed; }
    void SetWorkerSpeed(float speed) { _workerSpeed = speed; }

    // The walking speed at a level, from the remote initial speed and step: never below the initial
    // speed, never above 9; a result that is not a number gives the initial speed.
    static float SpeedAtLevel(int level);
    // Stores the level's speed and gives it to the agent.
    void UpgradeWorker(int level);
    // Sends the worker to work; the base has no work of its own.
    virtual void Move() {}
    // Back to the unhired state.
    virtual void ResetWorker() = 0;

    void OnEnable() override;
    void OnDestroy() override;

  private:
    void OnReset();
    void ListenForReset(bool listen);

    float _workerSpeed = 2.0f;
    bool resetListening_ = false;
};

}  // namespace game
