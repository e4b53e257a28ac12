#pragma once

#include <span>

#include "content/world/PlotTable.h"

namespace game {
class MapController;
}  // namespace game

namespace content {

// Each map region's box over its plots, high above the ground on the layer "MapRegion", where the world
// map's upward ray from the avatar finds it, and the region's pictures for its card. Regions without plots
// keep no box. Build after the regions.
void BuildMapRegionAreas(game::MapController& map, std::span<const PlotRow> plots);

}  // namespace content
