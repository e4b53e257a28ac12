#pragma once

#include <utility>
#include <vector>

#include "engine/core/Transform.h"
#include "game/core/workers/IBarn.h"
#include "game/core/workers/IWorkerAI.h"

namespace testsupport::game {

// A regional worker that records what the region asks of it.
class RecordingWorkerAI : public ::game::IWorkerAI {
public:
    std::vector<int> Targets;
    int Target = 0;
    std::vector<int> Levels;
    int MoveCalls = 0;

    const std::vector<int>& TargetGridIds() const override { return Targets; }
    int TargetGridId() const override { return Target; }
    void SetTargetGridId(int gridId) override { Target = gridId; }
    void UpgradeWorker(int level) override { Levels.push_back(level); }
    void Move() override { ++MoveCalls; }
};

// A barn that records the harvest and resets; its AI start point is its own object.
class RecordingBarn : public ::game::IBarn {
public:
    std::vector<std::pair<::game::WorkerCollectTypes, int>> Collected;
    int ResetCalls = 0;

    engine::Transform& AIStartTransform() override { return Object().GetTransform(); }
    void CollectReward(::game::WorkerCollectTypes type, int amount) override { Collected.emplace_back(type, amount); }
    void ResetAll() override { ++ResetCalls; }
};

}  // namespace testsupport::game
