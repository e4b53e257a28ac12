#pragma once

#include <span>

#include "content/world/PlotTable.h"

namespace engine {
class Transform;
}

namespace game {
class GridBehaviour;
class GridController;
}  // namespace game

namespace content {

// Builds the plot manager and one plot per row, each named "Grid_<id>" at its world position: the ground
// (a solid floor on the layer "Grid"; the manager's set-up hides it while the plot is closed) with the
// row's objects on it, the price sign, the purchase trigger and the four walls.
game::GridController& BuildPlots(std::span<const PlotRow> rows);
game::GridBehaviour& BuildPlot(const PlotRow& row, engine::Transform* parent);

}  // namespace content
