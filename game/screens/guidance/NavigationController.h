#pragma once

#include "foundation/helpers/SingletonBehaviour.h"

namespace game {

// The guide arrow's controller: it leads the player from one goal to the next.
class NavigationController : public ZantraUtils::SingletonBehaviour<NavigationController> {
  public:
    // Starts the guidance.
    void Initialize() { _enabled = true; }
    // Guidance on or off.
    void Toggle(bool toggle) { _enabled = toggle; }
    // Starts the guidance again from its first goal.
    void ResetNavigation() {}
    bool IsEnabled() const { return _enabled; }

  protected:
    void OnAwake() override {}

  private:
    bool _enabled = false;
};

}  // namespace game
