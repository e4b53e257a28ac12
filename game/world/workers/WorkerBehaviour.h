#pragma once

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshAgent.h"

namespace game {

class WorkerStorageController;

// One of the two older storage workers: it shuttles between the storage and its work site (the candy
// worker to a single point, the meat worker along one of two routes) and adds one load to its storage at
// each return after the first. While its storage is full it stands still.
class WorkerBehaviour : public engine::Behaviour {
  public:
    using Path = std::vector<engine::Ref<engine::Transform>>;
    static constexpr float NearDistance = 1.0f;

    // Scene data.
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::SceneObject> _storageFullText;
    engine::Ref<engine::SceneObject> _sackModel;
    bool _isOnePointTarget = true;
    // 1 the candy worker, 2 the meat worker.
    int _id = 1;
    // Where the worker is placed; the template's, until Move sets it.
    engine::Vector3 InitialPoint;
    engine::Vector3 TargetPos;

    float WorkerSpeed = 3.5f;

    // Its speed at its own level: 3.5 + 0.1 x level, within [3.5, 6].
    static float SpeedAtLevel(int level);

    void Move(engine::Vector3 initialPos, engine::Vector3 targetPos);
    void MoveMultipleTarget(engine::Vector3 initialPoint, const Path& firstTargets,
                            const Path& secondTargets);
    void SetWorkerSettings(int id);
    bool IsStorageFull() const { return _isStorageFull; }
    void SetIsStorageFull(bool full);
    void ToggleMovement(bool canMove);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void UpdateOnePointTarget(engine::NavMeshAgent& agent);
    void UpdateMultipleTarget(engine::NavMeshAgent& agent);
    bool Near(engine::Vector3 point) const;
    void ShowSack(bool shown);
    void SetDestination(engine::Vector3 point);
    void PickRoute();
    void OnStoredAmountChanged();
    bool StorageFullNow() const;
    void Listen(bool listen);
    void AddLoad(int level, void (WorkerStorageController::*add)(float));

    Path _firstTargets;
    Path _secondTargets;
    // The route being walked: 1 the first, 2 the second, 0 before the first choice.
    int _currentTargets = 0;
    engine::Ref<engine::NavMeshAgent> _navMeshAgent;
    std::size_t _multipleTargetIndex = 0;
    bool _initialTarget = true;
    bool _isRewardGiven = false;
    bool _isStorageFull = false;
    int listeningId_ = 0;
};

}  // namespace game
