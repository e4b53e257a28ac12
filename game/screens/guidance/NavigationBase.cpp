/*
 * Holds what the guide strategies share: lists of markers by kind, the choice of what the player
 * should earn next, and the route to a goal. LoadTutorialSources fills the lists, ChooseSourceType
 * picks a kind from the meters, and GetSourceTarget turns that kind into the position of a marker.
 * UpdatePath then stores the route in CurrentPath, searching only when the player's cell or the
 * goal's cell has changed. Missing objects lead to a zero position or an empty route, so callers
 * must test for both.
 */
#include "game/screens/guidance/NavigationBase.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/plots/GridBehaviour.h"
#include "game/core/plots/GridController.h"
#include "game/screens/guidance/PathFinding.h"
#include "game/world/avatar/Player.h"

namespace game {

NavigationBase::NavigationBase(Player* player, GridController* gridController)
    : _gridController(gridController), _player(player) {
    // Without a plot manager there is no route finder, and UpdatePath then only clears
    // CurrentPath.
    if (gridController) _pathFinding = std::make_unique<PathFinding>(*gridController);
    LoadTutorialSources();
}

engine::Vector3 NavigationBase::PlayerPosition() const {
    const Player* player = _player.Get();
    return player ? player->GetTransform().Position() : engine::Vector3::Zero();
}

// Markers that are gone or inactive at the moment of the call are left out, so a stored result
// ages until the next load.
std::vector<engine::Ref<NavigationTutorialSource>> NavigationBase::ActiveSources(
    TutorialSourceType type) const {
    std::vector<engine::Ref<NavigationTutorialSource>> active;
    for (const auto& ref : _tutorialSources)
        if (const NavigationTutorialSource* source = ref.Get())
            if (source->TutorialSourceType == type && source->IsActiveAndEnabled()) active.push_back(ref);
    return active;
}

void NavigationBase::LoadTutorialSources() {
    // The full list is taken only while it is empty, so a load that found no markers is tried
    // again next time. The kind lists below are rebuilt on every call. Food-creation markers have
    // no list, as GetFoodSourceTarget looks them up when needed.
    if (_tutorialSources.empty())
        if (const GridController* grids = _gridController.Get())
            for (const auto& ref : grids->NavigationTutorialSources)
                if (ref) _tutorialSources.push_back(ref);
    _calorieTargets = ActiveSources(TutorialSourceType::FoodSource);
    _energyTargets = ActiveSources(TutorialSourceType::EnergySource);
    _energyCapacityTargets = ActiveSources(TutorialSourceType::EnergyCapacitySource);
}

// Clearing the goal cell is what forces the new search: an empty value equals no cell, whatever
// cell the player stands in.
void NavigationBase::ForgetPathStart() {
    _playerCell = {};
    pathGoalCell_.reset();
}

GridCell NavigationBase::CellOf(GridBehaviour& grid) const {
    const GridController* grids = _gridController.Get();
    return grids ? grids->GetGridVectorId(grid.Id()) : GridCell{};
}

void NavigationBase::UpdatePath(GridCell goalCell) {
    const GridController* grids = _gridController.Get();
    if (!grids || !_pathFinding) {
        CurrentPath.reset();
        return;
    }
    const engine::Vector3 p = PlayerPosition();
    const GridCell playerCell = grids->GetCell(engine::Vector3{p.x, 0.0f, p.z});
    // Movement inside one cell costs no search. The current result is kept for an unchanged pair
    // of cells even when it is empty because no route was found.
    if (playerCell == _playerCell && pathGoalCell_ == goalCell) return;
    _playerCell = playerCell;
    pathGoalCell_ = goalCell;
    // With both in the same cell there is nothing to route, and an empty path lets the arrow point
    // straight at the goal.
    if (playerCell != goalCell)
        CurrentPath = _pathFinding->FindPath(playerCell, goalCell);
    else
        CurrentPath.reset();
}

void NavigationBase::UpdatePath(engine::Vector3 goalPosition) {
    const GridController* grids = _gridController.Get();
    if (!grids) {
        CurrentPath.reset();
        return;
    }
    // Height is dropped here as it is for the player, so both cells are looked up on the same
    // plane.
    UpdatePath(grids->GetCell(engine::Vector3{goalPosition.x, 0.0f, goalPosition.z}));
}

// Dead references must go first because the comparison dereferences both sides. The list is
// changed in place, and the stable sort keeps the earlier order among equal distances, so the
// nearest marker does not alternate between ties.
void NavigationBase::SortByDistance(std::vector<engine::Ref<NavigationTutorialSource>>& sources) const {
    std::erase_if(sources, [](const engine::Ref<NavigationTutorialSource>& ref) { return !ref; });
    const engine::Vector3 from = PlayerPosition();
    std::stable_sort(sources.begin(), sources.end(), [from](const auto& a, const auto& b) {
        return engine::Vector3::Distance(a.Get()->GetSourcePosition(), from) <
               engine::Vector3::Distance(b.Get()->GetSourcePosition(), from);
    });
}

engine::Vector3 NavigationBase::GetEnergyCapacityTarget() {
    std::erase_if(_energyCapacityTargets, [](const auto& ref) { return !ref; });
    // Unlike the other two lists, this one is refilled on demand when nothing is left in it.
    if (_energyCapacityTargets.empty())
        _energyCapacityTargets = ActiveSources(TutorialSourceType::EnergyCapacitySource);
    if (_energyCapacityTargets.size() > 1) SortByDistance(_energyCapacityTargets);
    return _energyCapacityTargets.empty() ? engine::Vector3::Zero()
                                          : _energyCapacityTargets.front().Get()->GetSourcePosition();
}

engine::Vector3 NavigationBase::GetEnergyTarget() {
    SortByDistance(_energyTargets);
    return _energyTargets.empty() ? engine::Vector3::Zero()
                                  : _energyTargets.front().Get()->GetSourcePosition();
}

engine::Vector3 NavigationBase::GetCalorieTarget() {
    SortByDistance(_calorieTargets);
    if (_calorieTargets.empty()) return engine::Vector3::Zero();
    const NavigationTutorialSource& nearest = *_calorieTargets.front().Get();
    // The nearest food source alone decides: if it is empty, the goal becomes the creation spot
    // closest to that source.
    return nearest.IsEmpty ? GetFoodSourceTarget(nearest) : nearest.GetSourcePosition();
}

// Distances are measured from the given source, not from the player, and the first of equally near
// spots wins. The result pointer refers to the marker itself, so it does not depend on the
// temporary list.
engine::Vector3 NavigationBase::GetFoodSourceTarget(const NavigationTutorialSource& source) const {
    const engine::Vector3 from = source.GetSourcePosition();
    const NavigationTutorialSource* nearest = nullptr;
    float best = 0.0f;
    for (const auto& ref : ActiveSources(TutorialSourceType::FoodCreationSource)) {
        const float distance = engine::Vector3::Distance(ref.Get()->GetSourcePosition(), from);
        if (!nearest || distance < best) {
            nearest = ref.Get();
            best = distance;
        }
    }
    return nearest ? nearest->GetSourcePosition() : engine::Vector3::Zero();
}

// Exactly half is not enough. With energy 60 and a percentage of 0.6, a price of 100 passes
// although 40 are still short. Without meters the answer is false.
bool NavigationBase::CanPayOrIsHalfFull(float requiredMoney) {
    const CalorieController* meters = CalorieController::Instance();
    if (!meters) return false;
    return meters->Energy() >= requiredMoney || meters->EnergyPercentage() > 0.5f;
}

TutorialSourceType NavigationBase::ChooseSourceType(float requiredMoney) const {
    const CalorieController* meters = CalorieController::Instance();
    if (!meters) return TutorialSourceType::FoodSource;
    // A price above the capacity cannot be held at once, so this test precedes the others. When no
    // capacity marker is listed, the choice falls through to energy or food.
    if (static_cast<double>(requiredMoney) > static_cast<double>(meters->EnergyCapacity()) &&
        !_energyCapacityTargets.empty())
        return TutorialSourceType::EnergyCapacitySource;
    const float energy = meters->Energy();
    // With a price of 100 and energy 40, 60 are short: 70 calories choose energy, while exactly 60
    // choose food. A full calorie meter chooses energy even if it holds less than the shortfall,
    // since it has no room for more.
    if ((meters->IsEnergyEmpty() || energy < requiredMoney) &&
        (meters->IsCalorieFull() || meters->Calorie() > requiredMoney - energy))
        return TutorialSourceType::EnergySource;
    return TutorialSourceType::FoodSource;
}

engine::Vector3 NavigationBase::GetSourceTarget(TutorialSourceType type) {
    switch (type) {
        case TutorialSourceType::EnergyCapacitySource:
            return GetEnergyCapacityTarget();
        case TutorialSourceType::EnergySource:
            return GetEnergyTarget();
        // Besides food sources, this branch would also take the two kinds that ChooseSourceType
        // does not return.
        default:
            return GetCalorieTarget();
    }
}

}  // namespace game
