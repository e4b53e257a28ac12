#pragma once

#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "foundation/helpers/SingletonBehaviour.h"

namespace game {

class GridController;
class Navigation3DBehaviour;
class NavigationBase;
class Player;

// The guide arrow's controller. It holds one guide strategy at a time, the guided start while goals
// remain and the idle hint for the rest of the run, and every frame places the arrow beside the avatar
// pointing along the route to the strategy's goal, or over the goal, pointing down, once the avatar is
// close to it.
class NavigationController : public ZantraUtils::SingletonBehaviour<NavigationController> {
  public:
    NavigationController();
    ~NavigationController() override;

    // Scene data.
    engine::Ref<Navigation3DBehaviour> _navigation3DBehaviour;
    engine::Ref<game::GridController> _gridController;
    // Horizontal distance to the goal under which the arrow stands over it.
    float _distanceThreshold = 3.0f;
    float _distanceFromPlayer = 1.0f;
    float _distanceUpwards = 1.0f;

    // Starts the guidance: the guided start when a goal remains, otherwise the idle hint.
    void Initialize();
    // Guidance and the arrow on or off; the journey end turns them off during the ship ride.
    void Toggle(bool toggle);
    // The journey-end reset: every goal uncompleted and the guided start from its first goal.
    void ResetNavigation();
    void ChangeToEndlessNavigation();
    bool IsEnabled() const { return _enabled; }

    NavigationBase* CurrentNavigation() const { return _currentNavigation.get(); }

    void Update() override;
    void OnDestroy() override;

  protected:
    void OnAwake() override {}

  private:
    void OnNavigationTutorialCompleted();
    void Navigate();
    // Takes the running strategy out; it stays alive until the end of the frame, because it may be the
    // one whose call is asking for the change.
    void RetireCurrentNavigation();

    engine::Ref<game::Player> _player;
    std::unique_ptr<NavigationBase> _currentNavigation;
    bool _enabled = false;
    bool _canShowNavArrow = false;
    std::vector<std::unique_ptr<NavigationBase>> retired_;
};

}  // namespace game
