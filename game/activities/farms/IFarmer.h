#pragma once

namespace game {

class FarmTool;

// A character that holds crop tools: each Prepare call shows one tool, with its animation, and hands it
// over; BreakTool puts every tool away.
class IFarmer {
  public:
    virtual ~IFarmer() = default;
    virtual FarmTool* PrepareSeedTool() = 0;
    virtual FarmTool* PrepareWaterTool() = 0;
    virtual FarmTool* PrepareHarvestTool() = 0;
    virtual void BreakTool() = 0;
};

}  // namespace game
