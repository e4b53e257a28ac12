#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "game/core/workers/WorkerCollectTypes.h"

namespace game {

// What a region needs of its barn; the world's barn building implements it (stock per kind, clamped to
// its capacity and saved, its level and its sacks).
class IBarn : public engine::Behaviour {
  public:
    // Where hired workers start.
    virtual engine::Transform& AIStartTransform() = 0;
    virtual void CollectReward(WorkerCollectTypes type, int amount) = 0;
    // Every kind's stock 0, barn level 1, sacks closed.
    virtual void ResetAll() = 0;
};

}  // namespace game
