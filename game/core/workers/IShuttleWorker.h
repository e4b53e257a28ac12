#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace game {

// What the placing of the older shuttle workers needs of one; the world's shuttle worker implements it.
class IShuttleWorker : public engine::Behaviour {
  public:
    using Path = std::vector<engine::Ref<engine::Transform>>;

    // Where the worker stands when placed; none: where its template puts it.
    virtual engine::Transform* InitialPoint() = 0;
    virtual void Move(engine::Transform& start, engine::Transform& target) = 0;
    // From the start along one of the two way-point lists.
    virtual void MoveMultipleTarget(engine::Transform& start, const Path& targetsOne,
                                    const Path& targetsTwo) = 0;
    // 1 candy, 2 meat.
    virtual void SetWorkerSettings(int workerName) = 0;
};

}  // namespace game
