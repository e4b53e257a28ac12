#pragma once

#include <optional>
#include <vector>

#include "game/core/plots/IGridManager.h"

namespace game {

// A route finder over the plot cells for the guide arrow.
class IPathFinding {
  public:
    virtual ~IPathFinding() = default;
    // The cells from `from` to `to`, both included, or none when `to` cannot be reached.
    virtual std::optional<std::vector<GridCell>> FindPath(GridCell from, GridCell to) = 0;
};

}  // namespace game
