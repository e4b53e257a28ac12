#pragma once

#include <cstddef>
#include <functional>

namespace game {

// A cell of the guide arrow's path finder: (row, column) of a plot.
struct GridCell {
    int x = 0;
    int y = 0;
    bool operator==(const GridCell&) const = default;
};
struct GridCellHash {
    std::size_t operator()(const GridCell& c) const noexcept {
        return std::hash<long long>{}((static_cast<long long>(c.x) << 32) ^ static_cast<unsigned>(c.y));
    }
};

// The grid that the guide arrow's path finder walks: whether a cell (of a given size) can be stepped on.
class IGridManager {
  public:
    virtual ~IGridManager() = default;
    virtual bool IsWalkable(GridCell cell, GridCell size) const = 0;
};

}  // namespace game
