/*
 * Checks the grid path search against a table of small maps and the step cost function against
 * hand-worked distances. Each row swaps the set of open cells behind one shared finder, runs a
 * search, and compares the exact cell sequence before adding up its cost with the finder's own
 * cost function. Exact sequences matter because several routes can cost the same.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "game/screens/guidance/PathFinding.h"

namespace {

using game::GridCell;
using game::PathFinding;
using Path = std::vector<GridCell>;

// Open plots as a set of cells; the size argument must always be one cell.
class OpenCells : public game::IGridManager {
  public:
    // There are no bounds: a cell missing from the set is closed, whatever its coordinates.
    std::set<std::pair<int, int>> open;
    bool IsWalkable(GridCell cell, GridCell size) const override {
        EXPECT_EQ(size, (GridCell{1, 1}));
        return open.contains({cell.x, cell.y});
    }
};

// Both corners are included, so Block(0, 0, 4, 4) opens 25 cells.
std::set<std::pair<int, int>> Block(int fromX, int fromY, int toX, int toY) {
    std::set<std::pair<int, int>> cells;
    for (int x = fromX; x <= toX; ++x)
        for (int y = fromY; y <= toY; ++y) cells.insert({x, y});
    return cells;
}

// Adds the cost between consecutive cells, so a path of one cell costs 0. It does not check that
// cells are neighbours; the comparison of whole paths does that.
int Cost(const Path& path) {
    int cost = 0;
    for (std::size_t i = 1; i < path.size(); ++i)
        cost += PathFinding::CalculateDistanceCost(path[i - 1], path[i]);
    return cost;
}

TEST(PathFindingTest, FindsTheCheapestRouteOverOpenPlotsWithItsTieBreaks) {
    struct Row {
        const char* name;
        std::set<std::pair<int, int>> open;
        GridCell from, to;
        std::optional<Path> path;
        int cost;
    };
    // A straight step costs 10 and a diagonal one 14, so the tie row is 14 + 10 = 24. The start
    // and the goal may themselves be closed; only the cells between them must be open.
    const std::vector<Row> rows = {
        {"adjacent", Block(0, 0, 4, 4), {2, 2}, {3, 2}, Path{{2, 2}, {3, 2}}, 10},
        {"straight", Block(0, 0, 4, 4), {2, 2}, {4, 2}, Path{{2, 2}, {3, 2}, {4, 2}}, 20},
        {"one diagonal", Block(0, 0, 4, 4), {0, 0}, {1, 1}, Path{{0, 0}, {1, 1}}, 14},
        // Over (1, 1) and over (1, 0) both cost 24; (1, 1) comes first in the neighbour order.
        {"tie", Block(0, 0, 4, 4), {0, 0}, {2, 1}, Path{{0, 0}, {1, 1}, {2, 1}}, 24},
        {"closed goal beside the open area",
         {{0, 0}, {1, 0}},
         {0, 0},
         {2, 0},
         Path{{0, 0}, {1, 0}, {2, 0}},
         20},
        {"unreachable goal", {{0, 0}, {1, 0}}, {0, 0}, {5, 5}, std::nullopt, 0},
        {"start off the open plots", {{6, 5}}, {5, 5}, {7, 5}, Path{{5, 5}, {6, 5}, {7, 5}}, 20},
        // The corners beside a diagonal step are not consulted.
        {"around a closed plot",
         {{0, 0}, {1, 1}, {0, 1}, {2, 1}},
         {0, 0},
         {2, 0},
         Path{{0, 0}, {1, 1}, {2, 0}},
         28},
        {"from a cell to itself", {{3, 3}}, {3, 3}, {3, 3}, Path{{3, 3}}, 0},
        {"from a closed cell to itself", {}, {9, 9}, {9, 9}, Path{{9, 9}}, 0},
    };
    OpenCells grid;
    // One finder for every row: each search starts from nothing left by the one before.
    PathFinding finder(grid);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The finder was built on this grid before any cell was open, so it has to ask the grid
        // afresh during each search.
        grid.open = row.open;
        const std::optional<Path> path = finder.FindPath(row.from, row.to);
        // Stops the test on a mismatch, so neither optional is dereferenced while empty.
        ASSERT_EQ(path.has_value(), row.path.has_value());
        if (!path) continue;
        EXPECT_EQ(*path, *row.path);
        EXPECT_EQ(Cost(*path), row.cost);
    }
}

TEST(PathFindingTest, DistanceCostCountsDiagonalsFirst) {
    // One diagonal covers the shorter axis and two straight steps the rest: 14 + 20 = 34. Swapping
    // the ends must not change it.
    EXPECT_EQ(PathFinding::CalculateDistanceCost({0, 0}, {3, 1}), 34);
    EXPECT_EQ(PathFinding::CalculateDistanceCost({3, 1}, {0, 0}), 34);
    // Differences are taken as absolute values: 4 by 4 cells make four diagonals, 56.
    EXPECT_EQ(PathFinding::CalculateDistanceCost({-2, 5}, {2, 1}), 56);
    EXPECT_EQ(PathFinding::CalculateDistanceCost({4, 4}, {4, 4}), 0);
}

}  // namespace
