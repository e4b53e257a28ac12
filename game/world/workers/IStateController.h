#pragma once

#include <memory>

namespace game {

class BaseState;

// Whatever runs one state at a time: a change ends the active state before the next begins.
class IStateController {
  public:
    virtual ~IStateController() = default;
    virtual BaseState* CurrentState() const = 0;
    // None ends the active state and leaves none.
    virtual void ChangeState(std::unique_ptr<BaseState> newState) = 0;
};

}  // namespace game
