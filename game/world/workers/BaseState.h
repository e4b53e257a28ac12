#pragma once

#include "engine/routine/Routine.h"

namespace game {

class FarmerAIBehaviour;
class IStateController;

// One state of a farmer worker. A state runs its routine on the worker's component and stops it when it
// ends; states are fresh objects at each change.
class BaseState {
  public:
    explicit BaseState(IStateController& controller);
    virtual ~BaseState();
    BaseState(const BaseState&) = delete;
    BaseState& operator=(const BaseState&) = delete;

    IStateController& StateController() const { return *controller_; }

    virtual void Begin(BaseState* /*previous*/) {}
    virtual void End(BaseState* /*next*/) {}

  protected:
    // Stops the running routine, if any, and starts this one on the worker; none when there is no worker
    // or its object is not active.
    void Run(engine::Routine routine);
    void StopRoutine();
    // Two frames for the agent to set out, then until it is within the distance of its destination (or has
    // lost its agent).
    engine::Routine Arrive(float distance);

    // The controller when it is a farmer worker, else none.
    FarmerAIBehaviour* _worker = nullptr;
    engine::RoutineHandle _currentRoutine;

  private:
    IStateController* controller_;
};

}  // namespace game
