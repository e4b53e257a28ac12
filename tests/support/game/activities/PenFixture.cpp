/*
 * Builds an animal pen on its own plot and drives it with scripted farmers and food bursts. SetUp
 * makes the store and the burst object, BuildPen then fills plot and pen, and the trough and
 * animal helpers work on that pen. They need BuildPen first, as pen is null until then.
 */
#include "tests/support/game/activities/PenFixture.h"

#include "content/world/PenObjects.h"
#include "content/world/WorldLayers.h"
#include "engine/prefs/Prefs.h"
#include "game/activities/pens/AnimalFarmBehaviour.h"
#include "game/core/jobs/GameStatePersistencyController.h"
#include "game/core/plots/GridBehaviour.h"
#include "game/core/plots/GridController.h"
#include "game/world/animals/AnimalBehaviour.h"
#include "game/world/animals/FeedingTrough.h"

namespace testsupport::game {

// The result is dereferenced unchecked, so the object must carry a collider; AddFarmer adds one.
engine::Collider& TestAnimalFarmer::Stick() const {
    return *Object().GetComponent<engine::Collider>();
}

void PenTest::SetUp() {
    GameCoreTest::SetUp();
    content::WorldLayers::Name();
    engine::SceneObject::Create("Persistency").AddComponent<::game::GameStatePersistencyController>();
    particle = &engine::SceneObject::Create("Burst");
    particle->SetTag("FoodParticle");
}

::game::AnimalFarmBehaviour& PenTest::BuildPen(int troughCount, bool plotOpen) {
    engine::SceneObject& plotObject = engine::SceneObject::Create("Grid_305");
    plotObject.GetTransform().SetPosition({50.0f, 0.0f, 30.0f});
    plot = &plotObject.AddComponent<::game::GridBehaviour>();
    // The open state is set before the pen is built and the event raised, so the pen finds it in
    // place when it sets itself up.
    plot->SetIsOpen(plotOpen);
    pen = &content::BuildAnimalPen(plotObject.GetTransform(), {}, ::game::AnimalType::Pig, troughCount);
    ::game::GridController::OnGridsInitialized().Raise();
    Steps(4);
    return *pen;
}

void PenTest::Steps(int n) {
    RunFrames(n, kStep);
}

::game::FeedingTrough& PenTest::Trough(int i) const {
    return *pen->FeedingTroughs().at(i);
}

::game::AnimalBehaviour& PenTest::Animal(int i) const {
    return *pen->Animals().at(i);
}

// The default place, z = -10, is far from the plot at (50, 0, 30), so a farmer starts outside the
// pen unless the test says otherwise.
TestAnimalFarmer& PenTest::AddFarmer(::game::AnimalFarmWorkingType job, bool isPlayer, engine::Vector3 at) {
    engine::SceneObject& object = engine::SceneObject::Create("Farmer");
    object.SetLayer(content::WorldLayers::Player);
    object.GetTransform().SetPosition(at);
    object.AddComponent<engine::BoxCollider>();
    auto& farmer = object.AddComponent<TestAnimalFarmer>();
    farmer.Job = job;
    farmer.Player = isPlayer;
    return farmer;
}

void PenTest::FillTroughs() {
    for (const auto& trough : pen->FeedingTroughs()) {
        // Calls the collision handler directly, with no particle system involved. The 15 steps
        // give each trough 0.3 s of game time before the next burst.
        trough->OnParticleCollision(*particle);
        Steps(15);
    }
}

// The key is the prefix with the plot's number, for example "AnimalFarmBehaviour305".
std::string PenTest::StoredRecord(int gridId) {
    return engine::Prefs::GetString("AnimalFarmBehaviour" + std::to_string(gridId));
}

}  // namespace testsupport::game
