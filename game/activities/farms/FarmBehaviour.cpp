/*
 * Runs a crop bed through sowing, watering and harvesting by listening to its seed points. Once
 * enough points have reached the current step's result, the stragglers are forced to it,
 * synchronized partner farms may be pulled along, and the work is reported as completed. On game
 * start the saved record is checked, applied, and then either moved on or dropped if its step
 * could no longer finish. Step completion, partner completion and the restore check share one
 * tolerance, AllowedRemaining. Walking paths come from a cached, sorted list of this farm's and
 * its ready partners' points.
 */
#include "game/activities/farms/FarmBehaviour.h"

#include <algorithm>
#include <array>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "game/activities/farms/PlantFarmState.h"
#include "game/activities/farms/SeedPoint.h"
#include "game/activities/map/MapController.h"
#include "game/core/config/GameConfig.h"
#include "game/core/finish/FinishController.h"
#include "game/core/flow/GameController.h"
#include "game/core/plots/GridBehaviour.h"
#include "game/screens/guidance/NavigationTutorialTarget.h"

namespace game {

namespace {

// What a step turns a point into, and what the step's tool works on.
SeedStatus StepResult(FarmWorkingType step) {
    switch (step) {
        case FarmWorkingType::Sow:
            return SeedStatus::Seed;
        case FarmWorkingType::Water:
            return SeedStatus::Plant;
        case FarmWorkingType::Harvest:
            return SeedStatus::Empty;
    }
    // A value outside the three steps lands here; RecordFault keeps such values from being applied
    // out of a record.
    return SeedStatus::Seed;
}

// Gives null for a partner of another kind as well as for one that is gone, so callers test the
// result and skip it.
FarmBehaviour* AsCropFarm(const engine::Ref<BaseSyncFarmBehavior>& farm) {
    return dynamic_cast<FarmBehaviour*>(farm.Get());
}

// Points that no longer exist are not counted, so they cannot hold a step back.
int CountDiffering(const std::vector<engine::Ref<SeedPoint>>& points, SeedStatus status) {
    return static_cast<int>(
        std::count_if(points.begin(), points.end(),
                      [status](const engine::Ref<SeedPoint>& p) { return p && p->SeedStatus() != status; }));
}

void Log(const std::string& farmId, const std::string& what) {
    engine::Log::Warning("[FarmBehaviour] " + farmId + ": " + what);
}

}  // namespace

std::string FarmBehaviour::FarmId() const {
    GridBehaviour* grid = ParentGridBehaviour.Get();
    return "FarmBehaviour_" + std::to_string(grid ? grid->Id() : 0);
}

// The number of points that may still differ when a step completes. With a threshold of 0.75 and
// 20 points, 0.25 * 20 = 5, plus 1 gives 6. The added 1 means that even a threshold of 1 lets one
// point lag.
int FarmBehaviour::AllowedRemaining(float threshold, int count) {
    const float undone = (1.0f - threshold) * static_cast<float>(count);
    return engine::Mathf::SaturatingToInt(static_cast<double>(undone)) + 1;
}

void FarmBehaviour::Awake() {
    BaseSyncFarmBehavior::Awake();
    // Rebuilt from nothing, so no point is listed twice. The order found here matters: a record's
    // statuses are matched to the points by index.
    _seedPoints.clear();
    for (SeedPoint* point : Object().GetComponentsInChildren<SeedPoint>(true)) {
        point->SetParentFarm(this);
        _seedPoints.emplace_back(point);
    }
    GameController* game = GameController::Instance();
    if (!game) return;
    // The callback may run after the farm is gone, so it holds a reference it can test instead of
    // a bare this.
    engine::Ref<FarmBehaviour> self(this);
    game->DoAfterInitialized([self] {
        if (FarmBehaviour* farm = self.Get()) farm->TakeRegionMultiplier();
    });
}

void FarmBehaviour::TakeRegionMultiplier() {
    GameConfig& config = GameConfig::Instance();
    // The flag keeps a second call from subscribing twice. The configured multiplier is only
    // stored here; an unlock event for this farm's type activates it and may replace its value.
    if (!config.FarmRegionCalorieMultiplierEnabled.Value() || regionListening_) return;
    _calorieMultiplier = config.FarmRegionCalorieMultiplier.Value();
    MapController::RegionFarmUnlocked().Subscribe(this, &FarmBehaviour::OnRegionFarmUnlocked);
    regionListening_ = true;
}

void FarmBehaviour::Start() {
    BaseSyncFarmBehavior::Start();
    // The event is shared by the seed points of all farms, which is why the handler first sorts
    // out foreign points.
    if (!seedListening_) SeedPoint::SeedStatusChanged().Subscribe(this, &FarmBehaviour::OnSeedStatusChanged);
    seedListening_ = true;
    if (!resetListening_) FinishController::Reset().Subscribe(this, &FarmBehaviour::OnReset);
    resetListening_ = true;
}

void FarmBehaviour::OnDisable() {
    if (resetListening_) FinishController::Reset().Unsubscribe(this, &FarmBehaviour::OnReset);
    // Clearing the flag keeps UnsubscribeAll from removing the same listener again when the farm
    // is destroyed later.
    resetListening_ = false;
}

void FarmBehaviour::OnDestroy() {
    // These events belong to no farm and can outlive this one, so the listeners must be gone
    // before the object is. The state goes next, as it was built on a reference to this farm.
    UnsubscribeAll();
    _farmState.reset();
    BaseSyncFarmBehavior::OnDestroy();
}

void FarmBehaviour::UnsubscribeAll() {
    if (seedListening_) SeedPoint::SeedStatusChanged().Unsubscribe(this, &FarmBehaviour::OnSeedStatusChanged);
    if (resetListening_) FinishController::Reset().Unsubscribe(this, &FarmBehaviour::OnReset);
    if (regionListening_)
        MapController::RegionFarmUnlocked().Unsubscribe(this, &FarmBehaviour::OnRegionFarmUnlocked);
    seedListening_ = resetListening_ = regionListening_ = false;
}

void FarmBehaviour::OnGameInitialized() {
    // The state must exist before Restore, since moving a finished step on or starting afresh
    // writes back through _farmState.
    _farmState = std::make_unique<PlantFarmState>(*this);
    Restore(*_farmState->StateData());
}

void FarmBehaviour::Restore(const PlantFarmStateData& record) {
    if (const std::string fault = RecordFault(record); !fault.empty()) {
        Log(FarmId(), "the saved record " + fault + "; the farm starts afresh");
        StartFresh();
        return;
    }
    ApplyRecord(record);
    UnlockStuckStep();
}

std::string FarmBehaviour::RecordFault(const PlantFarmStateData& record) const {
    // The checks run in order and the first fault is the one reported. Identity comes first,
    // because the other values mean nothing in another farm's record.
    if (record.Id != FarmId()) return "belongs to \"" + record.Id + "\"";
    // ApplyRecord reads one status per seed point by index, so a shorter array would be read past
    // its end.
    if (record.SeedStatusArray.size() != _seedPoints.size())
        return "holds " + std::to_string(record.SeedStatusArray.size()) + " seed points instead of " +
               std::to_string(_seedPoints.size());
    // An enum can hold a number that has no enumerator, so the raw integer is checked before a
    // switch relies on it.
    if (!IsFarmWorkingType(static_cast<int>(record.FarmWorkingType)))
        return "names an unknown step " + std::to_string(static_cast<int>(record.FarmWorkingType));
    for (SeedStatus status : record.SeedStatusArray)
        if (!IsSeedStatus(static_cast<int>(status)))
            return "names an unknown seed status " + std::to_string(static_cast<int>(status));
    return {};
}

// Expects a record that RecordFault has passed. The farmer argument is null because the points are
// being restored, not worked.
void FarmBehaviour::ApplyRecord(const PlantFarmStateData& record) {
    for (std::size_t i = 0; i < _seedPoints.size(); ++i)
        if (SeedPoint* point = _seedPoints[i].Get())
            point->ForceReady(nullptr, record.SeedStatusArray[i], true, false);
    _currentWorkingType = record.FarmWorkingType;
}

// Sorts the points into those the step can still work on, those already done, and others that it
// cannot bring to its result. With 20 points and a threshold of 0.75, up to 6 others are
// tolerated; a seventh makes the step impossible to complete.
void FarmBehaviour::UnlockStuckStep() {
    const SeedStatus source = StepSource(_currentWorkingType);
    const SeedStatus result = StepResult(_currentWorkingType);
    int sources = 0;
    int others = 0;
    for (const engine::Ref<SeedPoint>& point : _seedPoints) {
        if (!point) continue;
        if (point->SeedStatus() == source)
            ++sources;
        else if (point->SeedStatus() != result)
            ++others;
    }
    const bool reachable = others <= AllowedRemaining(_autoCompleteTreshold, SeedPointCount());
    // With workable points left and few enough others, normal play can still finish the step, so
    // the bed stays as saved.
    if (sources > 0 && reachable) return;
    const std::string step(FarmWorkingTypeName(_currentWorkingType));
    if (reachable && sources == 0) {
        // The step's last change was still growing when the record was written: its completion is due.
        const FarmWorkingType next = GetNextFarmWorkingType(_currentWorkingType);
        Log(FarmId(), "the saved bed has finished the " + step + " step; it moves on to " +
                          std::string(FarmWorkingTypeName(next)));
        for (const engine::Ref<SeedPoint>& point : _seedPoints)
            if (point) point->ForceReady(next, true, false);
        _currentWorkingType = next;
    } else {
        Log(FarmId(), "the saved bed can never complete the " + step + " step; the farm starts afresh");
        StartFresh();
        // StartFresh has already replaced the record, so the save below is for the moved-on bed
        // alone.
        return;
    }
    _farmState->ReplaceWithCurrent();
}

void FarmBehaviour::StartFresh() {
    for (const engine::Ref<SeedPoint>& point : _seedPoints)
        if (point) point->ResetSeed();
    _currentWorkingType = FarmWorkingType::Sow;
    // The record is replaced last, when points and step agree again. Without a state there is
    // nothing to store and the reset still holds.
    if (_farmState) _farmState->ReplaceWithCurrent();
}

void FarmBehaviour::OnInitializeWithGridOpened(FarmWorkingType step) {
    // The forced rebuild replaces lists cached before this farm opened, first here and then in its
    // ready partners.
    PrepareSyncSeedPoints(true);
    UpdateSyncFarmsSyncSeeds(true);
    for (const engine::Ref<SeedPoint>& point : _seedPoints)
        if (point) point->ForceReady(step, true, false);
}

void FarmBehaviour::OnSeedStatusChanged(SeedPoint* point) {
    if (!point || point->ParentFarm() != this) return;
    if (std::find(_seedPoints.begin(), _seedPoints.end(), point) == _seedPoints.end()) return;
    const SeedStatus status = point->SeedStatus();
    // A change that is not this step's work (a growth that ended after its step was already completed,
    // seeds landing while the farm waits for water) must not complete the step.
    if (status != StepResult(_currentWorkingType)) return;
    // With 20 points and a threshold of 0.75, the step completes when the 14th point reaches the
    // result, as the 6 left over are within the allowance.
    if (CountDiffering(_seedPoints, status) > AllowedRemaining(_autoCompleteTreshold, SeedPointCount()))
        return;
    // The farmer who worked the deciding point is passed along for the points finished
    // automatically.
    FarmerBehaviour* farmer = point->CurrentFarmer();
    for (const engine::Ref<SeedPoint>& other : _seedPoints)
        if (other && other->SeedStatus() != status) other->ForceReady(farmer, status, false, false);
    // This call and the next read _currentWorkingType as the step being finished, so both come
    // before the completion is reported.
    AutoCompleteSyncFarms(*point);
    CompleteGuideGoal();
    OnWorkCompleted();
}

void FarmBehaviour::CompleteGuideGoal() {
    if (_currentWorkingType != FarmWorkingType::Harvest) return;
    if (game::NavigationTutorialTarget* goal = NavigationTutorialTarget.Get()) goal->CompleteTutorial();
}

std::vector<engine::Ref<BaseSyncFarmBehavior>> FarmBehaviour::ReadyPartners() const {
    std::vector<engine::Ref<BaseSyncFarmBehavior>> partners;
    // Partners that are gone, inactive or not ready are left out, so they neither block a shared
    // completion nor add points to a path.
    for (const engine::Ref<BaseSyncFarmBehavior>& partner : SynchronizedFarms)
        if (partner && partner->IsActiveAndFarmReady()) partners.push_back(partner);
    return partners;
}

void FarmBehaviour::AutoCompleteSyncFarms(const SeedPoint& point) {
    const std::vector<engine::Ref<BaseSyncFarmBehavior>> partners = ReadyPartners();
    if (partners.empty()) return;
    int differing = 0;
    int total = 0;
    for (const engine::Ref<BaseSyncFarmBehavior>& partner : partners)
        if (FarmBehaviour* crop = AsCropFarm(partner)) {
            differing += CountDiffering(crop->SeedPoints(), point.SeedStatus());
            total += crop->SeedPointCount();
        }
    // The partners are judged as one pool. Two partners of 10 points at a threshold of 0.75 may
    // lack 6 points together, even if all 6 are in one of them.
    if (differing > AllowedRemaining(_autoCompleteTreshold, total)) return;
    const FarmWorkingType next = GetNextFarmWorkingType(_currentWorkingType);
    for (const engine::Ref<BaseSyncFarmBehavior>& partner : partners)
        if (FarmBehaviour* crop = AsCropFarm(partner)) crop->ForceReady(next);
}

void FarmBehaviour::ForceReady(FarmWorkingType step) {
    for (const engine::Ref<SeedPoint>& point : _seedPoints)
        if (point) point->ForceReady(step, false, false);
    // The step is set directly, without OnWorkCompleted, because the work was finished on another
    // farm.
    _currentWorkingType = step;
}

void FarmBehaviour::PrepareSyncSeedPoints(bool forceUpdate) {
    if (!_syncSeedPoints.empty() && !forceUpdate) return;
    _syncSeedPoints = _seedPoints;
    for (const engine::Ref<BaseSyncFarmBehavior>& partner : ReadyPartners())
        if (FarmBehaviour* crop = AsCropFarm(partner))
            _syncSeedPoints.insert(_syncSeedPoints.end(), crop->SeedPoints().begin(),
                                   crop->SeedPoints().end());
    // Has to come before the sort, whose comparison dereferences both points.
    std::erase_if(_syncSeedPoints, [](const engine::Ref<SeedPoint>& p) { return !p; });
    std::stable_sort(_syncSeedPoints.begin(), _syncSeedPoints.end(),
                     [](const engine::Ref<SeedPoint>& a, const engine::Ref<SeedPoint>& b) {
                         const engine::Vector3 pa = a->GetTransform().Position();
                         const engine::Vector3 pb = b->GetTransform().Position();
                         // Orders by z, then by x within equal z: (2, 0), (1, 0), (0, 1) as x, z
                         // become (1, 0), (2, 0), (0, 1). The exact comparison keeps the ordering
                         // consistent, as the sort requires; a tolerance could break that.
                         if (pa.z != pb.z) return pa.z < pb.z;
                         return pa.x < pb.x;
                     });
}

void FarmBehaviour::UpdateSyncFarmsSyncSeeds(bool forceUpdate) {
    for (const engine::Ref<BaseSyncFarmBehavior>& partner : ReadyPartners())
        if (FarmBehaviour* crop = AsCropFarm(partner)) crop->PrepareSyncSeedPoints(forceUpdate);
}

std::vector<engine::Vector3> FarmBehaviour::GetMovementPath() {
    PrepareSyncSeedPoints(false);
    UpdateSyncFarmsSyncSeeds(false);
    std::vector<engine::Vector3> path;
    // The list may be an older cached one, so a point can have disappeared since it was built.
    for (const engine::Ref<SeedPoint>& point : _syncSeedPoints)
        if (point) path.push_back(point->GetTransform().Position());
    return path;
}

void FarmBehaviour::OnRegionFarmUnlocked(game::FarmType type, float multiplier) {
    // Unlocks of other farm types arrive here too and must leave this farm's multiplier alone.
    if (type != FarmType) return;
    CalorieMultiplierActivated = true;
    _calorieMultiplier = multiplier;
}

void FarmBehaviour::OnReset() {
    // Filling in place keeps the array's length, which RecordFault compares with the number of
    // seed points. A reset may also arrive before the state exists.
    if (_farmState && _farmState->StateData())
        std::fill(_farmState->StateData()->SeedStatusArray.begin(),
                  _farmState->StateData()->SeedStatusArray.end(), SeedStatus::Empty);
    for (const engine::Ref<SeedPoint>& point : _seedPoints)
        if (point) point->ResetSeed();
    _currentWorkingType = FarmWorkingType::Sow;
}

}  // namespace game
