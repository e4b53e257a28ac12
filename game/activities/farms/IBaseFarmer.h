#pragma once

namespace game {

class BaseFarmBehaviour;

// Anything that can stand in a farm area: the farm tells it when it comes in and when it leaves.
class IBaseFarmer {
  public:
    virtual ~IBaseFarmer() = default;
    virtual void FarmAreaEntered(BaseFarmBehaviour* farm) = 0;
    virtual void FarmAreaExit(BaseFarmBehaviour* farm) = 0;
};

}  // namespace game
