#pragma once

#include <memory>
#include <optional>

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "game/screens/guidance/NavigationBase.h"

namespace game {

class CalorieController;
class Navigation3DBehaviour;

// After the guided start: a hint, shown only once the player has been idle for a while (remote switch,
// off by default), that leads to the cheapest plot on offer or to where its missing energy can be earned.
// A move to another spot of the same kind waits for the change delay, so the arrow does not flicker
// between two machines at similar distances; the spot shown after the delay is the one computed last.
class EndlessNavigation : public NavigationBase {
  public:
    static constexpr const char* RoutineKey = "EndlessNavigation";

    EndlessNavigation(Navigation3DBehaviour* navigation3DBehaviour, Player* player,
                      GridController* gridController);
    ~EndlessNavigation() override;

    bool CanShowNavigationArrow() const override;
    engine::Vector3 GetTargetPosition() override;
    void Begin() override;
    void Dispose() override;
    void Update() override;

    // The plot on offer with the lowest price; the first in table order among equal prices.
    GridBehaviour* GetCheapestGrid() const;
    // Stores the kind and answers whether it differs from the one stored.
    bool ChangeCurrentSourceType(std::optional<TutorialSourceType> type);

    GridBehaviour* CurrentTargetGrid() const { return _currentTargetGrid.Get(); }
    std::optional<TutorialSourceType> CurrentSourceType() const { return _currentSourceType; }
    bool CanChangeSource() const { return _canChangeSource; }

  private:
    void OnCalorieChanged(float previous);
    void OnEnergyChanged(float previous);
    void OnGridOpened(GridBehaviour* grid);
    void RestartIdleTimer();
    void FreeSource();

    engine::Ref<Navigation3DBehaviour> _navigation3DBehaviour;
    engine::Ref<GridBehaviour> _currentTargetGrid;
    float _endlessNavigationTimer = 0.0f;
    bool _canShowNavigationArrow = false;
    bool _canChangeSource = true;
    std::optional<TutorialSourceType> _currentSourceType;
    engine::Vector3 _targetPos;
    engine::Vector3 _lastPos;

    bool subscribed_ = false;
    engine::Ref<CalorieController> meters_;
    // The delay routine outlives no strategy: it holds this only weakly.
    std::shared_ptr<EndlessNavigation*> self_ = std::make_shared<EndlessNavigation*>(this);
};

}  // namespace game
