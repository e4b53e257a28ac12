/*
 * Unlocks map regions as their bridge plots open and turns those unlocks into calorie multiplier
 * events. Setup waits for the game to be initialized and then for an in-game panel; after that,
 * regions whose bridges are already open are unlocked, the map element receives the region
 * records, and _isInitialized lets EnableMap and OnGridOpened act. Unlocks come back through the
 * regions' LockStatusChanged, and the handler announces new multiplier values instead of setting
 * them itself. The reset, by contrast, writes to the farms directly.
 */
#include "game/activities/map/MapController.h"

#include <algorithm>
#include <set>

#include "engine/core/ProcessState.h"
#include "engine/input/Input.h"
#include "engine/routine/Routine.h"
#include "game/activities/farms/EnergyFarmBehaviour.h"
#include "game/activities/farms/FarmBehaviour.h"
#include "game/activities/map/MapElement.h"
#include "game/activities/map/MapRegion.h"
#include "game/activities/minigames/CandyTreeBehaviour.h"
#include "game/activities/pens/AnimalFarmBehaviour.h"
#include "game/core/config/GameConfig.h"
#include "game/core/debug/DebugOptions.h"
#include "game/core/finish/FinishController.h"
#include "game/core/flow/GameController.h"
#include "game/core/plots/GridBehaviour.h"
#include "game/core/plots/GridController.h"
#include "game/screens/hud/InGamePanel.h"

namespace game {

engine::Event<FarmType, float>& MapController::RegionFarmUnlocked() {
    static engine::ProcessLocal<engine::Event<FarmType, float>> event;
    return *event;
}

engine::Event<AnimalType, float>& MapController::RegionAnimalUnlocked() {
    static engine::ProcessLocal<engine::Event<AnimalType, float>> event;
    return *event;
}

engine::Event<CandyTreeType, float>& MapController::RegionTreeUnlocked() {
    static engine::ProcessLocal<engine::Event<CandyTreeType, float>> event;
    return *event;
}

engine::Event<float>& MapController::RegionEnergyFarmUnlocked() {
    static engine::ProcessLocal<engine::Event<float>> event;
    return *event;
}

void MapController::OnAwake() {
    // The callback may run after this controller is gone, so it holds a reference and looks the
    // controller up again.
    engine::Ref<MapController> self(this);
    if (GameController* game = GameController::Instance())
        game->DoAfterInitialized([self] {
            if (MapController* map = self.Get()) map->SetUp();
        });
}

void MapController::SetUp() {
    if (!subscribed_) {
        GridController::GridOpened().Subscribe(this, &MapController::OnGridOpened);
        FinishController::Reset().Subscribe(this, &MapController::OnReset);
        subscribed_ = true;
    }
    // On an inactive object the wait isn't started, and _isInitialized stays false.
    if (Object().ActiveInHierarchy()) engine::Routines::Start(*this, WaitForPanel());
}

engine::Routine MapController::WaitForPanel() {
    co_await engine::WaitUntil([] { return InGamePanel::ActivePanel() != nullptr; });
    // Comes before the records are handed over, so the map element starts with the unlocks already
    // applied. It also picks up bridges that opened during the wait, which OnGridOpened ignored,
    // by looking at the plots' present state.
    UnlockOpenedRegions();
    if (InGamePanel* panel = InGamePanel::ActivePanel()) {
        _mapElement = panel->MapElement();
        if (MapElement* element = _mapElement.Get()) {
            std::vector<std::shared_ptr<MapRegionData>> records;
            for (const engine::Ref<MapRegion>& region : MapRegions)
                if (MapRegion* r = region.Get()) records.push_back(r->SharedMapRegionData());
            element->Initialize(records);
        }
    }
    // Set even when the panel has no map element: EnableMap checks for the element itself, while
    // OnGridOpened needs the flag to unlock regions.
    _isInitialized = true;
}

void MapController::EnableMap(bool enable) {
    if (!_isInitialized) return;
    if (MapElement* element = _mapElement.Get()) element->Enable(enable);
}

void MapController::Update() {
#if TONDERA_DEBUG_OPTIONS_ENABLED
    // A tester's shortcut; release builds carry none.
    if (engine::Input::GetKeyDown(engine::KeyCode::N)) {
        const MapElement* element = _mapElement.Get();
        EnableMap(!(element && element->Enabled()));
    }
#endif
}

std::vector<MapRegion*> MapController::SortedRegions() const {
    std::vector<MapRegion*> regions;
    for (const engine::Ref<MapRegion>& region : MapRegions)
        if (MapRegion* r = region.Get()) regions.push_back(r);
    // Regions with equal numbers keep their scene order. OnRegionLockStatusChanged relies on the
    // ascending order to stop at the first region that is not before the unlocked one.
    std::stable_sort(regions.begin(), regions.end(),
                     [](const MapRegion* a, const MapRegion* b) { return a->RegionID() < b->RegionID(); });
    return regions;
}

void MapController::UnlockOpenedRegions() {
    GridController* grids = engine::SceneObject::FindObjectOfType<GridController>(true);
    for (MapRegion* region : SortedRegions()) {
        // The handler is in place before SetIsUnlocked below, so a status change raised there is
        // heard. The region is also remembered, so that Unsubscribe does not depend on MapRegions
        // staying the same.
        region->LockStatusChanged().Subscribe(this, &MapController::OnRegionLockStatusChanged);
        listenedRegions_.emplace_back(region);
        const GridBehaviour* bridge = grids ? grids->Grids.Find(region->BridgeGridID()) : nullptr;
        if (!region->IsUnlocked() && bridge && bridge->IsOpen())
            region->GetMapRegionData().SetIsUnlocked(true);
    }
}

void MapController::OnGridOpened(GridBehaviour* grid) {
    if (!_isInitialized || !grid) return;
    const int id = grid->Id();
    for (const engine::Ref<MapRegion>& region : MapRegions)
        if (MapRegion* r = region.Get(); r && r->BridgeGridID() == id) {
            r->Unlock();
            // The first region with this bridge takes the unlock, and the search ends there.
            return;
        }
}

namespace {

// What a kind gets from an unlock: one more step on top of what its first farm already holds.
template <class Farm>
float NextMultiplier(const Farm& farm, float step) {
    // Gives the new total, not the increment. With a step of 1.5, an inactive farm gets 1.5
    // whatever value it holds, such as the 1 left by OnReset; an active one at 1.5 gets 3.
    return farm.CalorieMultiplierActivated ? farm.CalorieMultiplier() + step : step;
}

}  // namespace

void MapController::OnRegionLockStatusChanged(MapRegion* unlocked, bool status) {
    GameConfig& config = GameConfig::Instance();
    if (!status || !unlocked || !config.FarmRegionCalorieMultiplierEnabled.Value()) return;
    const float step = config.FarmRegionCalorieMultiplier.Value();
    // These sets limit an unlock to one event per kind, based on the first farm of that kind in
    // region order. Without them a second farm would raise the event again, possibly from a value
    // the first event had just increased.
    std::set<FarmType> farmTypes;
    std::set<AnimalType> animalTypes;
    std::set<CandyTreeType> treeTypes;
    bool energyRaised = false;
    for (MapRegion* region : SortedRegions()) {
        // With regions 1 to 4, unlocking region 3 grants the kinds found in 1 and 2, but not those
        // found only in 3. Unlocking the lowest region grants nothing.
        if (region->RegionID() >= unlocked->RegionID()) break;
        for (const auto& [farm, type] : region->Farms()) {
            // The null test comes first, so a missing farm does not use up its kind's place in the
            // set.
            if (!farm || !farmTypes.insert(type).second) continue;
            RegionFarmUnlocked().Raise(type, NextMultiplier(*farm, step));
        }
        for (const auto& [pen, type] : region->AnimalFarms()) {
            if (!pen || !animalTypes.insert(type).second) continue;
            RegionAnimalUnlocked().Raise(type, NextMultiplier(*pen, step));
        }
        for (const auto& [tree, type] : region->Trees()) {
            if (!tree || !treeTypes.insert(type).second) continue;
            RegionTreeUnlocked().Raise(type, NextMultiplier(*tree, step));
        }
        const auto& energyFarms = region->EnergyFarms();
        // Energy farms have no kinds, so a flag does the work of a set. If a region's first energy
        // farm is gone, a later region can still supply the value.
        if (!energyRaised && !energyFarms.empty() && energyFarms.front()) {
            energyRaised = true;
            RegionEnergyFarmUnlocked().Raise(NextMultiplier(*energyFarms.front(), step));
        }
    }
}

void MapController::OnReset() {
    for (const engine::Ref<MapRegion>& region : MapRegions) {
        MapRegion* r = region.Get();
        if (!r) continue;
        for (const auto& [farm, type] : r->Farms()) {
            if (!farm) continue;
            farm->SetCalorieMultiplier(1.0f);
            // Resetting the value alone would not do: with the flag still set, NextMultiplier
            // would build on the 1 and give 1 plus the step.
            farm->CalorieMultiplierActivated = false;
        }
        for (const auto& [pen, type] : r->AnimalFarms())
            if (pen) pen->ResetRegionMultiplier();
        for (const engine::Ref<EnergyFarmBehaviour>& farm : r->EnergyFarms()) {
            if (!farm) continue;
            farm->SetCalorieMultiplier(1.0f);
            farm->CalorieMultiplierActivated = false;
        }
    }
}

void MapController::OnDestroy() {
    Unsubscribe();
}

void MapController::Unsubscribe() {
    if (subscribed_) {
        GridController::GridOpened().Unsubscribe(this, &MapController::OnGridOpened);
        FinishController::Reset().Unsubscribe(this, &MapController::OnReset);
        subscribed_ = false;
    }
    // Goes through the remembered regions and skips those already destroyed; clearing the list
    // afterwards leaves a second call nothing to do.
    for (const engine::Ref<MapRegion>& region : listenedRegions_)
        if (MapRegion* r = region.Get())
            r->LockStatusChanged().Unsubscribe(this, &MapController::OnRegionLockStatusChanged);
    listenedRegions_.clear();
}

}  // namespace game
