/*
 * Sets up plots, crop farms and farmers for tests and gives them shortcuts for running time,
 * setting beds and reading results. SetUp adds the game controller and the job-state store; a test
 * then adds its objects, calls InitializeGame and advances in steps of 0.02 s. Farms and farmers
 * are put together inactive and switched on once wired.
 */
#include "tests/support/game/farms/FarmScene.h"

#include "backend/remote/ZanGmRemoteSettings.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/activities/farms/FarmBehaviour.h"
#include "game/activities/farms/FarmerBehaviour.h"
#include "game/activities/farms/SeedPoint.h"
#include "game/core/flow/GameController.h"
#include "game/core/jobs/GameStatePersistencyController.h"
#include "game/core/plots/GridBehaviour.h"
#include "game/core/plots/GridController.h"

namespace testsupport::game {

using namespace ::game;

// Each call is logged in order, so a test can check the sequence of a farmer's requests. The tool
// returned is the one the test assigned, or null.
FarmTool* TestCharacter::PrepareSeedTool() {
    Calls.push_back("seed");
    return Seed;
}
FarmTool* TestCharacter::PrepareWaterTool() {
    Calls.push_back("water");
    return Water;
}
FarmTool* TestCharacter::PrepareHarvestTool() {
    Calls.push_back("harvest");
    return Harvest;
}
void TestCharacter::BreakTool() {
    Calls.push_back("break");
}
void TestCharacter::FarmAreaEntered(BaseFarmBehaviour*) {
    Calls.push_back("entered");
}
void TestCharacter::FarmAreaExit(BaseFarmBehaviour*) {
    Calls.push_back("exit");
}

void FarmSceneTest::SetUp() {
    GameCoreTest::SetUp();
    game = &AddGameController();
    engine::SceneObject::Create("GameStatePersistencyController")
        .AddComponent<GameStatePersistencyController>();
}

// The plot's place follows from its number, so two plots with the same id would lie on top of each
// other. With open false the plot keeps its own initial state.
GridBehaviour& FarmSceneTest::AddPlot(int plotId, bool open) {
    engine::SceneObject& object = engine::SceneObject::Create("Grid_" + std::to_string(plotId));
    object.GetTransform().SetPosition(GridController::CalculateWorldPosition(plotId));
    auto& plot = object.AddComponent<GridBehaviour>();
    if (open) plot.SetIsOpen(true);
    return plot;
}

FarmBehaviour& FarmSceneTest::AddFarm(int plotId, int points, FarmType type, bool openPlot) {
    return AddFarmOn(AddPlot(plotId, openPlot), points, {}, type);
}

// Lays the seed points in a row one unit apart along x: three points stand at 0, 1 and 2. With
// points = 0 the farm has no bed.
FarmBehaviour& FarmSceneTest::AddFarmOn(GridBehaviour& plot, int points, engine::Vector3 at, FarmType type) {
    engine::SceneObject& object = engine::SceneObject::Create("Farm", &plot.GetTransform());
    // Kept inactive until the seed points exist and the type is set, so that activation sees the
    // finished farm.
    object.SetActive(false);
    object.GetTransform().SetLocalPosition(at);
    for (int i = 0; i < points; ++i) {
        engine::SceneObject& spot = engine::SceneObject::Create("SeedPoint", &object.GetTransform());
        spot.GetTransform().SetLocalPosition({static_cast<float>(i), 0.0f, 0.0f});
        auto& point = spot.AddComponent<SeedPoint>();
        point.SeedObject = &engine::SceneObject::Create("Seed", &spot.GetTransform());
        point.PlantObject = &engine::SceneObject::Create("Plant", &spot.GetTransform());
    }
    auto& farm = object.AddComponent<FarmBehaviour>();
    farm.FarmType = type;
    object.SetActive(true);
    return farm;
}

// Each farm keeps its own list, so the link is entered on both sides. Calling it twice for the
// same pair enters each partner twice.
void FarmSceneTest::Partner(FarmBehaviour& a, FarmBehaviour& b) {
    a.SynchronizedFarms.emplace_back(&b);
    b.SynchronizedFarms.emplace_back(&a);
}

FarmerBehaviour& FarmSceneTest::AddFarmer(TestCharacter** character) {
    engine::SceneObject& object = engine::SceneObject::Create("Farmer");
    object.SetActive(false);
    auto& body = object.AddComponent<TestCharacter>();
    auto& farmer = object.AddComponent<FarmerBehaviour>();
    // The farmer reaches its character through this field, so it is set before the object is
    // switched on.
    farmer._farmerComponent = &body;
    object.SetActive(true);
    if (character) *character = &body;
    return farmer;
}

// The first frame lets objects added so far start before the game counts as initialized; three
// more (0.06 s) let them react to it. Add the scene's objects before calling this.
void FarmSceneTest::InitializeGame() {
    RunFrames(1, 0.02);
    game->SetIsInitialized(true);
    RunFrames(3, 0.02);
}

void FarmSceneTest::Run(double seconds) {
    RunFor(seconds, 0.02);
}

// The order is that of the farm's seed points, so index i matches point i and the entry i given to
// SetBed.
std::vector<SeedStatus> FarmSceneTest::Statuses(const FarmBehaviour& farm) {
    std::vector<SeedStatus> statuses;
    for (const auto& point : farm.SeedPoints()) statuses.push_back(point->SeedStatus());
    return statuses;
}

// Stops at the shorter of the two lists: two statuses on a bed of four set the first two points
// and leave the others as they were, and surplus statuses are ignored.
void FarmSceneTest::SetBed(FarmBehaviour& farm, const std::vector<SeedStatus>& statuses) {
    for (std::size_t i = 0; i < statuses.size() && i < farm.SeedPoints().size(); ++i)
        farm.SeedPoints()[i]->ForceReady(nullptr, statuses[i], true, false);
}

// Gives the text straight to the provider, without the handshake event that ReceiveServerSettings
// raises, so other listeners of that event are not told.
void FarmSceneTest::SetRemote(const engine::Json& settings) {
    ZantraGM::ZanGmRemoteSettings::Shared()->ReceiveSettingsText(settings.dump());
}

// Counts over all entries the log holds, not just those since some step, so compare the count
// before and after when earlier warnings may match. The text may stand anywhere in the message, in
// the same letter case.
int FarmSceneTest::Warnings(const std::string& containing) {
    int count = 0;
    for (const engine::LogEntry& entry : engine::Log::Entries())
        if (entry.Type == engine::LogType::Warning && entry.Message.find(containing) != std::string::npos)
            ++count;
    return count;
}

}  // namespace testsupport::game
