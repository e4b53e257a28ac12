/*
 * Runs the life of a region's workers on top of levels kept in the preference store. Start-up,
 * hiring and upgrades meet in OpenOrUpgradeWorker, which saves and applies the level, then sends
 * out a worker that is still inactive if it has a plot to go to. LevelKey ties each kind to its
 * stored level, and IsGridOpen decides which plots count. The reset writes the levels back to 0
 * and switches the workers off.
 */
#include "game/core/workers/RegionalWorkerController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/Prefs.h"
#include "foundation/scheduling/CoroutineController.h"
#include "game/core/flow/GameController.h"
#include "game/core/player/PlayerData.h"
#include "game/core/plots/GridBehaviour.h"
#include "game/core/plots/GridController.h"
#include "game/world/buildings/BarnBuildingBehaviour.h"
#include "game/world/workers/WorkerAIBehaviour.h"

namespace game {

RegionalWorkerController* RegionalWorkerController::ForRegion(int regionId) {
    for (RegionalWorkerController* region :
         engine::SceneObject::FindObjectsOfType<RegionalWorkerController>(true))
        if (region->RegionId() == regionId) return region;
    return nullptr;
}

void RegionalWorkerController::InitializeWorkers() {
    for (WorkerCollectTypes type : _workerTypes) InitializeWorker(type);
}

void RegionalWorkerController::InitializeWorker(WorkerCollectTypes type) {
    // The stored level is passed back in, so it is saved unchanged, and the initialize flag lets
    // levels above 1 be sent out too.
    OpenOrUpgradeWorker(type, GetWorkerLevel(type), true, false);
}

void RegionalWorkerController::OpenOrUpgradeWorker(WorkerCollectTypes type, int level, bool initialize,
                                                   bool upgrade) {
    WorkerAIBehaviour* worker = WorkerOf(type);
    if (!worker) return;
    // Level and speed are settled before the checks below, so they hold even when the worker
    // cannot be sent out yet.
    SaveReWorkerLevels(type, level);
    worker->UpgradeWorker(level);

    if (level == 0) return;
    // With both flags false only level 1, a fresh hire, goes on; level 3 would stop here.
    if (!initialize && !upgrade && level != 1) return;
    // FindTargetForWorker may return the worker's own target without asking whether it is open, so
    // this check separately demands at least one open plot among those listed.
    if (!IsWorkerSuitableForOpen(*worker)) return;
    const int target = FindTargetForWorker(*worker);
    // A worker already out keeps its place and plot: raising it from 2 to 3 ends here with only
    // the level changed.
    if (target == -1 || worker->Object().ActiveSelf()) return;

    engine::Transform& transform = worker->Object().GetTransform();
    engine::Vector3 position = transform.Position();
    if (BarnBuildingBehaviour* barn = Barn.Get()) {
        const engine::Vector3 start =
            barn->AIStartTransform ? barn->AIStartTransform->Position() : barn->GetTransform().Position();
        // Only x and z come from the barn; the worker keeps its own height.
        position.x = start.x;
        position.z = start.z;
    } else {
        engine::Log::Warning("[RegionalWorkerController] Region " + std::to_string(_regionId) +
                             " has no barn; the worker starts where it stands");
    }
    transform.SetPosition(position);
    // The target is set before activation and Move, so the work cycle starts with a plot assigned.
    worker->TargetGridId = target;
    worker->Object().SetActive(true);
    engine::Ref<WorkerAIBehaviour> ref(worker);
    // Move waits until after a fixed update, and the reference is tested again because the worker
    // may be gone by then.
    ZantraCoroutine::CoroutineController::DoAfterFixedUpdate([ref] {
        if (WorkerAIBehaviour* w = ref.Get()) w->Move();
    });
}

void RegionalWorkerController::UpgradeWorker(WorkerCollectTypes type) {
    UpgradeWorker(type, true);
}

void RegionalWorkerController::UpgradeWorkerWithAd(WorkerCollectTypes type) {
    UpgradeWorker(type, false);
}

void RegionalWorkerController::UpgradeWorker(WorkerCollectTypes type, bool pay) {
    const int level = GetWorkerLevel(type);
    if (pay) {
        GameController* game = GameController::Instance();
        // Leaving here comes before any level change, so a purchase that cannot be priced changes
        // nothing.
        if (!game) {
            engine::Log::Error(
                "[RegionalWorkerController] No game controller to price the worker; nothing bought");
            return;
        }
        PlayerData& player = PlayerData::Instance();
        // The price is looked up with the level held now: going from 2 to 3 asks for the price of
        // 2.
        player.SetCoinAmount(player.CoinAmount() -
                             game->EconomyController().GetWorkerUpgradePrice(level, false, false));
    }
    if (WorkerAIBehaviour* worker = WorkerOf(type)) worker->UpgradeWorker(level + 1);
    SaveReWorkerLevels(type, level + 1);
    // The upgrade flag lets a worker that found no open plot earlier be sent out now, whatever its
    // level.
    OpenOrUpgradeWorker(type, level + 1, false, true);
}

void RegionalWorkerController::OpenWorkerOne() {
    // Level 1 passes the fresh-hire check without either flag.
    OpenOrUpgradeWorker(WorkerCollectTypes::Burger, 1, false, false);
}

std::string RegionalWorkerController::LevelKey(WorkerCollectTypes type) const {
    const auto found = std::find(_workerTypes.begin(), _workerTypes.end(), type);
    if (found == _workerTypes.end()) return {};
    // The number is the place in this region's list, not the enum value: in region 2 with the list
    // Cow, Pig, the key for Pig is "Region_2:1" although its value is 0.
    return "Region_" + std::to_string(_regionId) + ":" + std::to_string(found - _workerTypes.begin());
}

void RegionalWorkerController::SaveReWorkerLevels(WorkerCollectTypes collectType, int level) {
    const std::string key = LevelKey(collectType);
    if (key.empty()) {
        engine::Log::Warning("[RegionalWorkerController] Region " + std::to_string(_regionId) +
                             " does not list the worker kind " +
                             std::to_string(static_cast<int>(collectType)));
        return;
    }
    engine::Prefs::SetInt(key, level);
}

int RegionalWorkerController::GetWorkerLevel(WorkerCollectTypes type) const {
    const std::string key = LevelKey(type);
    // An unlisted kind reads as not hired, the same as a key never written.
    return key.empty() ? 0 : engine::Prefs::GetInt(key, 0);
}

bool RegionalWorkerController::IsWorkerSuitableForOpen(WorkerAIBehaviour& worker) const {
    const std::vector<int>& ids = worker.TargetGridIds;
    return std::any_of(ids.begin(), ids.end(), [this](int id) { return IsGridOpen(id); });
}

bool RegionalWorkerController::IsWorkerSuitableForOpen(WorkerCollectTypes type) const {
    WorkerAIBehaviour* worker = WorkerOf(type);
    return worker && IsWorkerSuitableForOpen(*worker);
}

int RegionalWorkerController::FindTargetForWorker(WorkerAIBehaviour& worker) const {
    // 0 means no plot assigned; otherwise the list is searched in order, so earlier ids are
    // preferred.
    if (worker.TargetGridId != 0) return worker.TargetGridId;
    for (int id : worker.TargetGridIds)
        if (IsGridOpen(id)) return id;
    return -1;
}

void RegionalWorkerController::CollectReward(WorkerCollectTypes type, int amount) {
    if (BarnBuildingBehaviour* barn = Barn.Get())
        barn->CollectReward(type, amount);
    else
        engine::Log::Warning("[RegionalWorkerController] Region " + std::to_string(_regionId) +
                             " has no barn; the harvest is lost");
}

void RegionalWorkerController::ResetWorkersAndBarn() {
    for (WorkerCollectTypes type : _workerTypes) {
        // With 0 stored, a later InitializeWorker stops at the level check and the worker stays
        // inactive.
        SaveReWorkerLevels(type, 0);
        if (WorkerAIBehaviour* worker = WorkerOf(type)) worker->Object().SetActive(false);
    }
    if (BarnBuildingBehaviour* barn = Barn.Get()) barn->ResetAll();
}

bool RegionalWorkerController::IsGridOpen(int gridId) const {
    // A lookup that was set replaces the scene search entirely, even when it answers false.
    if (_isGridOpen) return _isGridOpen(gridId);
    GridController* grids = engine::SceneObject::FindObjectOfType<GridController>(true);
    if (!grids) return false;
    const GridBehaviour* grid = grids->Grids.Find(gridId);
    return grid && grid->IsOpen();
}

WorkerAIBehaviour* RegionalWorkerController::WorkerOf(WorkerCollectTypes type) const {
    engine::Ref<WorkerAIBehaviour> worker;
    // A kind without an entry and a reference whose object is gone both end as null, which callers
    // test for.
    if (!_workers.TryGetValue(type, worker)) return nullptr;
    return worker.Get();
}

}  // namespace game
