#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/world/MapDataError.h"
#include "content/world/PlotTable.h"
#include "content/world/RegionObjects.h"

namespace content {

// A world's map as its data file gives it: the plot the avatar starts on, the plots and the regions.
struct MapData {
    int StartGridId = 0;
    std::vector<PlotRow> Plots;
    std::vector<RegionRow> Regions;
};

// Reads and checks a map file (its format is in docs/architecture.md, "The map file"). Throws
// MapDataError naming the file, the plot or region and what is wrong; nothing is built from bad data.
MapData LoadMapData(const std::filesystem::path& file);
// The same over a document already parsed; `source` names it in messages.
MapData ReadMapData(const nlohmann::json& document, const std::string& source);

// The shipped map file, in the source tree's content folder (the build knows where that is).
std::filesystem::path ShippedMapFile();
// The shipped map, read once per process.
const MapData& ShippedMap();

}  // namespace content
