#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "foundation/collections/SerializableDictionary.h"
#include "game/core/workers/WorkerCollectTypes.h"

namespace game {

class BarnBuildingBehaviour;
class RegionalWorkerController;
class WorkerAIBehaviour;

// The region's workers by kind; every listed kind has one.
using WorkersDictionary =
    ZantraUtils::SerializableDictionary::SerializableDictionary<WorkerCollectTypes,
                                                                engine::Ref<WorkerAIBehaviour>>;
// Region id to the region's controller; the game controller holds one.
using WorkersControllers =
    ZantraUtils::SerializableDictionary::SerializableDictionary<int, engine::Ref<RegionalWorkerController>>;

// One map region's AI workers: hires and upgrades them by product kind, keeps their levels in the
// preference store under "Region_" + region id + ":" + the kind's index in the region's kind list, sends a
// newly active worker from the barn to an open plot, hands their harvest to the barn and clears it all at
// the journey reset. The kind list's order is part of the stored keys, so a scene must keep it.
class RegionalWorkerController : public engine::Behaviour {
  public:
    // Whether the plot with this id is open. Without a lookup of its own the scene's plot manager answers;
    // without either every plot counts as closed, so no worker is sent out.
    using GridOpenLookup = std::function<bool(int gridId)>;

    int RegionId() const { return _regionId; }
    // The controller of a region among the loaded scenes, or none.
    static RegionalWorkerController* ForRegion(int regionId);

    void InitializeWorkers();
    void InitializeWorker(WorkerCollectTypes type);
    void OpenOrUpgradeWorker(WorkerCollectTypes type, int level, bool initialize, bool upgrade);
    // Buys the next level; the upgrade card has checked the coins (hiring from level 0 costs nothing).
    void UpgradeWorker(WorkerCollectTypes type);
    void UpgradeWorkerWithAd(WorkerCollectTypes type);
    void OpenWorkerOne();

    void SaveReWorkerLevels(WorkerCollectTypes collectType, int level);
    // 0 when not hired.
    int GetWorkerLevel(WorkerCollectTypes type) const;

    bool IsWorkerSuitableForOpen(WorkerAIBehaviour& worker) const;
    bool IsWorkerSuitableForOpen(WorkerCollectTypes type) const;
    // The worker's own target when it has one (open or not); else its first open plot; -1 when none.
    int FindTargetForWorker(WorkerAIBehaviour& worker) const;
    const std::vector<WorkerCollectTypes>& GetWorkerCollectTypes() const { return _workerTypes; }

    void CollectReward(WorkerCollectTypes type, int amount);
    void ResetWorkersAndBarn();

    // The preference key of a kind's level; empty for a kind the region does not list.
    std::string LevelKey(WorkerCollectTypes type) const;

    // Scene data.
    void SetRegionId(int regionId) { _regionId = regionId; }
    void SetWorkerTypes(std::vector<WorkerCollectTypes> types) { _workerTypes = std::move(types); }
    WorkersDictionary& Workers() { return _workers; }
    engine::Ref<BarnBuildingBehaviour> Barn;
    void SetGridOpenLookup(GridOpenLookup lookup) { _isGridOpen = std::move(lookup); }

  private:
    WorkerAIBehaviour* WorkerOf(WorkerCollectTypes type) const;
    bool IsGridOpen(int gridId) const;
    void UpgradeWorker(WorkerCollectTypes type, bool pay);

    int _regionId = 0;
    std::vector<WorkerCollectTypes> _workerTypes;
    WorkersDictionary _workers;
    GridOpenLookup _isGridOpen;
};

}  // namespace game
