#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace game {

// What the region's hiring needs of a regional AI worker; the world's worker behaviour implements it
// (walking speed per level, its work cycle, its own journey reset).
class IWorkerAI : public engine::Behaviour {
  public:
    // The plots the worker may work on, in preference order.
    virtual const std::vector<int>& TargetGridIds() const = 0;
    // 0 while it has no plot.
    virtual int TargetGridId() const = 0;
    virtual void SetTargetGridId(int gridId) = 0;
    // Applies the level (its walking speed).
    virtual void UpgradeWorker(int level) = 0;
    // Starts its work cycle.
    virtual void Move() = 0;
};

}  // namespace game
