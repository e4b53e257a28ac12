#pragma once

#include <array>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "game/core/plots/IGridManager.h"
#include "game/screens/guidance/IPathFinding.h"

namespace game {

// A* over the plot cells with eight neighbours, 10 for a straight step and 14 for a diagonal one. Only open
// plots are stepped on, except the goal itself, which may be the closed plot the player is about to buy;
// the start is always usable, so a search from off the map still works. Ties go to the node that entered
// the open list first, and neighbours are visited in NeighborOffsets' order, so equal-cost routes always
// come out the same.
class PathFinding : public IPathFinding {
  public:
    static constexpr int MOVE_STRAIGHT_COST = 10;
    static constexpr int MOVE_DIAGONAL_COST = 14;
    static constexpr std::array<GridCell, 8> NeighborOffsets = {
        {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}}};

    struct PathNode {
        static constexpr int kUnreached = 99999999;
        GridCell CellPosition;
        int gCost = kUnreached;
        int hCost = 0;
        int fCost = kUnreached;
        PathNode* cameFromNode = nullptr;
        bool IsWalkable = false;
        // Membership of the open and closed lists, so the tests for it cost nothing.
        bool open = false;
        bool closed = false;

        void CalculateFCost() { fCost = gCost + hCost; }
    };

    explicit PathFinding(const IGridManager& gridManager) : _gridManager(gridManager) {}

    // From a cell to itself the route is that one cell.
    std::optional<std::vector<GridCell>> FindPath(GridCell from, GridCell to) override;
    static int CalculateDistanceCost(GridCell a, GridCell b);

  private:
    PathNode& MakeNode(GridCell cell, bool walkable);
    PathNode* GetLowestFCostNode() const;
    std::vector<PathNode*> GetNeighbourList(const PathNode& node);
    static std::vector<GridCell> CalculatePath(const PathNode& end);

    const IGridManager& _gridManager;
    std::unordered_map<GridCell, std::unique_ptr<PathNode>, GridCellHash> _pathNodesByCellPos;
    std::vector<PathNode*> _leafPathNodes;
    std::vector<PathNode*> _usedNodeList;
    PathNode* _endNode = nullptr;
};

}  // namespace game
