/*
 * Loads a world of four plots split into two regions and leaves it running with the in-game panel
 * open. The scene callback builds the plots first, then the regions on top of them, and last the
 * map areas, since each stage takes the result of the one before. Frames run between the later
 * stages so that each is processed before the next.
 */
#include "tests/support/game/world/RegionWorld.h"

#include <vector>

#include "content/world/MapObjects.h"
#include "engine/core/Scene.h"
#include "foundation/navigation/PanelManager.h"
#include "game/core/assets/GameContentTypes.h"
#include "game/core/flow/GameController.h"
#include "game/core/player/PlayerData.h"
#include "game/core/plots/GridController.h"

namespace testsupport::game {

void RegionWorldTest::LoadRegionWorld() {
    using ::game::WorkerCollectTypes;
    ::game::PlayerData::Instance().SetOpenedGrids("4749,4750,4849");
    engine::SceneManager::RegisterScene("RegionWorld", [this](engine::Scene&) {
        const std::vector<content::PlotRow> plots = {
            {.Id = 4749, .Price = 1},
            {.Id = 4750, .Price = 1, .Objects = {{"CropFarm"}}},
            {.Id = 4849, .Price = 1, .Objects = {{"EnergyCenter"}}},
            {.Id = 4751, .Price = 40, .Region = 2},
        };
        world = content::BuildWorld(plots, 4749);
        // Region 1 has three products but a worker for burgers only, sent to the farm on 4750. Its
        // barn offset is added to the centre of plot 4749, so (490, 0, 470) becomes (487, 0, 474).
        // Region 2 lists no workers.
        const content::RegionRow rows[] = {
            {.RegionId = 1,
             .BridgeGridId = 4749,
             .BarnGridId = 4749,
             .BarnOffset = {-3.0f, 0.0f, 4.0f},
             .Products = {WorkerCollectTypes::Burger, WorkerCollectTypes::Pizza, WorkerCollectTypes::Donut},
             .Workers = {{WorkerCollectTypes::Burger, {4750}}}},
            {.RegionId = 2,
             .BridgeGridId = 4751,
             .BarnGridId = 4751,
             .Products = {WorkerCollectTypes::Pig, WorkerCollectTypes::Cow, WorkerCollectTypes::Strawberry}}};
        regions = content::BuildRegions(rows, plots, *world.Grids);
        content::BuildMapRegionAreas(*regions.Map, plots);
    });
    engine::SceneManager::LoadSceneNow("RegionWorld");
    Steps(1);
    world.Grids->Initialize();
    Steps(3);
    // In place of the loading panel the game controller opened as it woke.
    world.Screens.Panels->ChangePanel(::game::GameContentTypes::InGamePanel);
    world.Game->SetIsInitialized(true);
    Steps(3);
}

}  // namespace testsupport::game
