/*
 * Builds energy-drink farms and their characters from bare objects and follows a farm through its
 * stages. A farm is assembled under a plot while inactive and then switched on; tests either
 * record its announced stages through its event or poll its current status frame by frame. Restart
 * chains saving, destruction and rebuilding to show what a farm restores.
 */
#include "tests/support/game/farms/EnergyFarmScene.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rendering/LiquidVolume.h"
#include "engine/rendering/SkinnedMeshRenderer.h"
#include "game/activities/farms/EnergyFarmBehaviour.h"
#include "game/activities/farms/EnergyStatus.h"
#include "game/core/jobs/GameStatePersistencyController.h"
#include "game/core/plots/GridBehaviour.h"
#include "game/world/animals/FarmFoodBehaviour.h"

namespace testsupport::game {

using namespace ::game;

// Logs the request and hands out the tool the test has set, which is null if none was assigned.
BaseTool* TestEnergyCharacter::PrepareEnergyPowderTool() {
    Calls.push_back("powder");
    return Powder;
}
BaseTool* TestEnergyCharacter::PrepareWaterTool() {
    Calls.push_back("water");
    return Water;
}
void TestEnergyCharacter::BreakTool() {
    Calls.push_back("break");
}

// The tools are children of the character's object, so they move and are destroyed with it.
TestEnergyCharacter& EnergyFarmSceneTest::AddCharacter(engine::SceneObject& object) {
    auto& body = object.AddComponent<TestEnergyCharacter>();
    body.Powder =
        &engine::SceneObject::Create("Powder", &object.GetTransform()).AddComponent<TestEnergyTool>();
    body.Water = &engine::SceneObject::Create("Water", &object.GetTransform()).AddComponent<TestEnergyTool>();
    return body;
}

EnergyFarmBehaviour& EnergyFarmSceneTest::AddEnergyFarm(int plotId, float drinkPickUp) {
    return AddEnergyFarm(AddPlot(plotId), drinkPickUp);
}

EnergyFarmBehaviour& EnergyFarmSceneTest::AddEnergyFarm(GridBehaviour& plot, float drinkPickUp) {
    engine::SceneObject& object = engine::SceneObject::Create("EnergyFarm", &plot.GetTransform());
    // The object stays inactive until all fields below are filled, so whatever the farm does on
    // activation finds its parts. Adding a field after SetActive(true) would come too late for
    // that.
    object.SetActive(false);
    // Holds object by reference, so it must not outlive this call.
    auto child = [&object](const char* name, engine::Vector3 at = {}) -> engine::SceneObject& {
        engine::SceneObject& part = engine::SceneObject::Create(name, &object.GetTransform());
        part.GetTransform().SetLocalPosition(at);
        return part;
    };
    auto& farm = object.AddComponent<EnergyFarmBehaviour>();
    engine::SceneObject& shaker = child("Shaker");
    farm._parent = &shaker;
    auto& powder = shaker.AddComponent<engine::SkinnedMeshRenderer>();
    powder.SetBlendShapeCount(1);
    powder.SetEnabled(false);
    farm._powderRenderers = {&powder};
    farm._liquidVolumes = {&shaker.AddComponent<engine::LiquidVolume>()};
    engine::SceneObject& patrol = child("WorkerTarget");
    // Gives two patrol points, at x = -1 and x = 1, both 2 units in front of the farm.
    for (float x : {-1.0f, 1.0f})
        engine::SceneObject::Create("Point", &patrol.GetTransform())
            .GetTransform()
            .SetLocalPosition({x, 0.0f, 2.0f});
    farm._workerTarget = &patrol;
    farm._workerStorageFullTarget = &child("WaitingPoint", {0.0f, 0.0f, -3.0f});
    farm._leftTarget = &child("Left", {-0.5f, 1.0f, 0.0f});
    farm._rightTarget = &child("Right", {0.5f, 1.0f, 0.0f});
    // The pick-up time is captured by value in both lambdas, because the template keeps its
    // builder after this function has returned.
    auto drink = [drinkPickUp](const std::string& name) {
        return engine::Template(name, [drinkPickUp](engine::SceneObject& root) {
            root.AddComponent<engine::Rigidbody>();
            auto& food = root.AddComponent<FarmFoodBehaviour>();
            food._isTimed = true;
            food._duration = drinkPickUp;
        });
    };
    farm._energyDrink = drink("DrinkLeft");
    farm._energyDrinkRight = drink("DrinkRight");
    object.SetActive(true);
    return farm;
}

void EnergyFarmSceneTest::RecordStages(EnergyFarmBehaviour& farm) {
    // The status is turned into its kind at once, so no pointer to it is kept. The subscription
    // holds this fixture and is not removed here, so the farm must not announce stages after the
    // fixture is gone.
    farm.EnergyStatusChanged().Subscribe(engine::Delegate<EnergyStatus*>::Wrap([this](EnergyStatus* status) {
        stages.emplace_back(EnergyFarmBehaviour::GetEnergyWorkingType(status), engine::Time::GameTime());
    }));
}

// Saving is raised while the old farm still exists to answer it, and the plot is looked up before
// the farm is destroyed. One frame lets the destruction finish before the new farm takes the plot,
// and five more (0.1 s) let it set up. The passed reference is dead afterwards, and the new farm
// has the default pick-up time.
EnergyFarmBehaviour& EnergyFarmSceneTest::Restart(EnergyFarmBehaviour& farm) {
    GameStatePersistencyController::SavingRequired().Raise();
    GridBehaviour* plot = farm.Object().GetComponentInParent<GridBehaviour>(true);
    engine::SceneObject::Destroy(farm.Object());
    RunFrames(1, 0.02);
    EnergyFarmBehaviour& next = AddEnergyFarm(*plot);
    RunFrames(5, 0.02);
    return next;
}

// Looks at the current status before each frame, so a stage already reached returns at once and
// one that starts and ends within a single frame goes unseen. The limit is game time: 20 s is
// about 1000 frames.
bool EnergyFarmSceneTest::RunUntil(EnergyFarmBehaviour& farm, EnergyWorkingType kind, double limit) {
    const double end = engine::Time::GameTime() + limit;
    while (engine::Time::GameTime() < end) {
        if (EnergyFarmBehaviour::GetEnergyWorkingType(farm.CurrentStatus()) == kind) return true;
        RunFrames(1, 0.02);
    }
    return false;
}

}  // namespace testsupport::game
