#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "game/core/plots/IGridManager.h"
#include "game/screens/guidance/IPathFinding.h"
#include "game/screens/guidance/NavigationTutorialSource.h"

namespace game {

class GridBehaviour;
class GridController;
class Player;

// One way of choosing where the guide arrow points. Both strategies share the markers of the places where
// energy and calories are earned, the choice among them for a plot the player cannot pay yet, and the
// route over the open plots to the goal. A position of (0, 0, 0) means there is no goal.
class NavigationBase {
  public:
    NavigationBase(Player* player, GridController* gridController);
    virtual ~NavigationBase() = default;
    NavigationBase(const NavigationBase&) = delete;
    NavigationBase& operator=(const NavigationBase&) = delete;

    // Raised by the guided start when no goal is left.
    engine::Event<> TutorialFinished;
    // The route from the avatar's cell to the goal's cell, when one was found.
    std::optional<std::vector<GridCell>> CurrentPath;

    virtual bool CanShowNavigationArrow() const { return false; }
    virtual engine::Vector3 GetTargetPosition() = 0;
    virtual void Begin() = 0;
    virtual void Dispose() = 0;
    // The per-frame step, before the arrow is placed.
    virtual void Update() {}

    // Takes the plots' markers once, then sorts the active ones by kind again.
    void LoadTutorialSources();
    void UpdatePath(GridCell goalCell);
    void UpdatePath(engine::Vector3 goalPosition);

    // The earning spots; (0, 0, 0) when there is none of the kind.
    engine::Vector3 GetEnergyCapacityTarget();
    engine::Vector3 GetEnergyTarget();
    engine::Vector3 GetCalorieTarget();
    // The food-creation spot nearest to an empty food source.
    engine::Vector3 GetFoodSourceTarget(const NavigationTutorialSource& source) const;

    // Where to earn what a plot of this price still needs: a bigger energy capacity first, then energy
    // when the calories held are enough to earn the rest, otherwise calories.
    TutorialSourceType ChooseSourceType(float requiredMoney) const;
    engine::Vector3 GetSourceTarget(TutorialSourceType type);

    static bool IsZero(engine::Vector3 position) { return position.SqrMagnitude() < 1e-10f; }

  protected:
    engine::Vector3 PlayerPosition() const;
    // The next UpdatePath computes a fresh route.
    void ForgetPathStart();
    // The energy to pay is in hand, or more than half of the energy capacity is.
    static bool CanPayOrIsHalfFull(float requiredMoney);
    // The plot manager's cell of a plot.
    GridCell CellOf(GridBehaviour& grid) const;

    std::vector<engine::Ref<NavigationTutorialSource>> _tutorialSources;
    std::vector<engine::Ref<NavigationTutorialSource>> _calorieTargets;
    std::vector<engine::Ref<NavigationTutorialSource>> _energyTargets;
    std::vector<engine::Ref<NavigationTutorialSource>> _energyCapacityTargets;
    std::unique_ptr<IPathFinding> _pathFinding;
    GridCell _playerCell;
    engine::Ref<game::GridController> _gridController;
    engine::Ref<game::Player> _player;

  private:
    std::vector<engine::Ref<NavigationTutorialSource>> ActiveSources(TutorialSourceType type) const;
    void SortByDistance(std::vector<engine::Ref<NavigationTutorialSource>>& sources) const;

    // The goal the route was computed for; a new goal needs a new route even in the same cell.
    std::optional<GridCell> pathGoalCell_;
};

}  // namespace game
