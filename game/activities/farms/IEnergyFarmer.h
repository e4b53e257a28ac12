#pragma once

namespace game {

class BaseTool;

// A character that holds the energy-drink farm's tools: the powder bag and the watering can.
class IEnergyFarmer {
  public:
    virtual ~IEnergyFarmer() = default;
    virtual BaseTool* PrepareEnergyPowderTool() = 0;
    virtual BaseTool* PrepareWaterTool() = 0;
    virtual void BreakTool() = 0;
};

}  // namespace game
