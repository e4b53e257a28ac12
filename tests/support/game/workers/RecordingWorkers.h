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
    void CollectReward(::game::WorkerCollectTypes type, int amount) override {
        Collected.emplace_back(type, amount);
    }
    void ResetAll() override { ++ResetCalls; }
};

}  // namespace testsupport::game

#include <string>

#include "engine/core/Object.h"
#include "game/core/workers/IShuttleWorker.h"

namespace testsupport::game {

// An older shuttle worker that records its orders.
class RecordingShuttleWorker : public ::game::IShuttleWorker {
  public:
    engine::Ref<engine::Transform> Initial;
    std::vector<std::string> Calls;
    std::vector<int> Settings;

    engine::Transform* InitialPoint() override { return Initial.Get(); }
    void Move(engine::Transform& start, engine::Transform& target) override {
        Calls.push_back("Move " + start.Object().Name() + " " + target.Object().Name());
    }
    void MoveMultipleTarget(engine::Transform& start, const Path& one, const Path& two) override {
        Calls.push_back("MoveMultipleTarget " + start.Object().Name() + " " + std::to_string(one.size()) +
                        " " + std::to_string(two.size()));
    }
    void SetWorkerSettings(int workerName) override { Settings.push_back(workerName); }
};

}  // namespace testsupport::game
