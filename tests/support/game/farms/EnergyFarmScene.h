#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "game/activities/farms/BaseTool.h"
#include "game/activities/farms/EnergyWorkingType.h"
#include "game/activities/farms/IEnergyFarmer.h"
#include "tests/support/game/farms/FarmScene.h"

namespace game {
class EnergyFarmBehaviour;
class EnergyFarmerBehaviour;
}  // namespace game

namespace testsupport::game {

// A held tool that remembers its look.
class TestEnergyTool : public ::game::BaseTool {
  public:
    bool Rewarded = false;
    void SetRewarded(bool isRewarded) override { Rewarded = isRewarded; }
};

// A character holding the powder bag and the watering can, recording each operation its farmer asks of it.
class TestEnergyCharacter : public engine::Behaviour, public ::game::IEnergyFarmer {
  public:
    TestEnergyTool* Powder = nullptr;
    TestEnergyTool* Water = nullptr;
    std::vector<std::string> Calls;

    ::game::BaseTool* PrepareEnergyPowderTool() override;
    ::game::BaseTool* PrepareWaterTool() override;
    void BreakTool() override;
};

// Energy-drink farms on open plots of their own, with everything a station shows: one powder renderer,
// one liquid volume, the shaking part, two patrol points, the waiting point and timed drinks that are
// picked up `drinkPickUp` seconds after they are thrown.
class EnergyFarmSceneTest : public FarmSceneTest {
  protected:
    ::game::EnergyFarmBehaviour& AddEnergyFarm(::game::GridBehaviour& plot, float drinkPickUp = 1.3f);
    ::game::EnergyFarmBehaviour& AddEnergyFarm(int plotId, float drinkPickUp = 1.3f);

    // A farmer of the given kind on a character with both tools.
    template <class Farmer>
    Farmer& AddEnergyFarmer(TestEnergyCharacter** character = nullptr) {
        engine::SceneObject& object = engine::SceneObject::Create("EnergyFarmer");
        object.SetActive(false);
        TestEnergyCharacter& body = AddCharacter(object);
        auto& farmer = object.AddComponent<Farmer>();
        farmer._farmerComponent = &body;
        object.SetActive(true);
        if (character) *character = &body;
        return farmer;
    }

    // Every stage the farm announces from now on, with the game time it came at.
    void RecordStages(::game::EnergyFarmBehaviour& farm);
    // The game asks for saving, the farm goes, and a new one is built on the same plot and set up.
    ::game::EnergyFarmBehaviour& Restart(::game::EnergyFarmBehaviour& farm);
    // Runs until the farm announces the stage, for at most `limit` seconds; false when it never came.
    bool RunUntil(::game::EnergyFarmBehaviour& farm, ::game::EnergyWorkingType kind, double limit = 20.0);

    std::vector<std::pair<::game::EnergyWorkingType, double>> stages;

  private:
    static TestEnergyCharacter& AddCharacter(engine::SceneObject& object);
};

}  // namespace testsupport::game
