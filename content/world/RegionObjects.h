#pragma once

#include <span>
#include <vector>

#include "content/world/PlotTable.h"
#include "engine/math/Vector3.h"
#include "game/core/workers/WorkerCollectTypes.h"

namespace game {
class AttackerAIBehaviour;
class BarnBuildingBehaviour;
class FarmerAIBehaviour;
class GridController;
class MapController;
class RegionalWorkerController;
}  // namespace game

namespace content {

// A worker of a region: its product and the plots it may work, in order of preference. A worker of meat
// or eggs works pens, the others farms.
struct WorkerRow {
    game::WorkerCollectTypes Product = game::WorkerCollectTypes::Burger;
    std::vector<int> TargetGridIds;
};

// One map region as the scene editor would set it: its number, the plot whose opening unlocks it, the plot
// its barn stands on (with the barn's place on it), its three products and its farm workers.
struct RegionRow {
    int RegionId = 1;
    int BridgeGridId = 0;
    int BarnGridId = 0;
    engine::Vector3 BarnOffset = {};
    std::vector<game::WorkerCollectTypes> Products;
    std::vector<WorkerRow> Workers = {};
};

// The shipped game's regions, from the shipped map file (MapData.h).
const std::vector<RegionRow>& ShippedRegions();

struct Regions {
    std::vector<game::RegionalWorkerController*> Controllers;
    std::vector<game::BarnBuildingBehaviour*> Barns;
    std::vector<game::FarmerAIBehaviour*> Workers;
    std::vector<game::AttackerAIBehaviour*> Attackers;
    game::MapController* Map = nullptr;
};

// Each region's worker controller, its barn on its plot's ground (entry zone, model, sign with one bar
// per product, ten sacks, the workers' start point and the close-up camera) and its workers, hidden until
// hired (a worker of energy drinks works a station, one of meat or eggs a pen, the others crop farms);
// then the map with one region per row, holding the crop farms, animal pens, energy-drink stations and
// candy trees that stand on the plots of that region. The scene's game controller gets each region's
// controller. Build after the plots.
Regions BuildRegions(std::span<const RegionRow> regions, std::span<const PlotRow> plots,
                     game::GridController& grids);

}  // namespace content
