/*
 * Runs a shortest-path search over the grid. Each FindPath call throws away the nodes of the
 * previous search, makes new ones as GetNeighbourList first meets their cells, and closes the
 * cheapest open node in turn until that node is the goal or none is left. The map owns the nodes,
 * while the lists and the back links hold plain pointers into it, so those pointers last only
 * until the next search clears the map.
 */
#include "game/screens/guidance/PathFinding.h"

#include <algorithm>
#include <cstdlib>

namespace game {

namespace {
constexpr GridCell kUnitSize{1, 1};
}  // namespace

// Takes as many diagonal steps as the shorter axis allows and goes straight for the rest: from
// (0,0) to (5,2) that is 2 x 14 + 3 x 10 = 58. For adjacent cells the same formula gives the step
// cost, 10 or 14.
int PathFinding::CalculateDistanceCost(GridCell a, GridCell b) {
    const int dx = std::abs(a.x - b.x);
    const int dy = std::abs(a.y - b.y);
    return MOVE_DIAGONAL_COST * std::min(dx, dy) + MOVE_STRAIGHT_COST * std::abs(dx - dy);
}

// The cell must not have a node yet: storing a second one would destroy the first while lists and
// back links still point to it.
PathFinding::PathNode& PathFinding::MakeNode(GridCell cell, bool walkable) {
    auto node = std::make_unique<PathNode>();
    node->CellPosition = cell;
    node->IsWalkable = walkable;
    PathNode& made = *node;
    _pathNodesByCellPos[cell] = std::move(node);
    return made;
}

std::optional<std::vector<GridCell>> PathFinding::FindPath(GridCell from, GridCell to) {
    _pathNodesByCellPos.clear();
    _leafPathNodes.clear();
    _usedNodeList.clear();
    _endNode = nullptr;
    // One node would have to be both start and goal; the answer needs no search.
    if (from == to) return std::vector<GridCell>{from};

    PathNode& start = MakeNode(from, true);
    _endNode = &MakeNode(to, true);

    start.gCost = 0;
    start.hCost = CalculateDistanceCost(from, to);
    start.CalculateFCost();
    start.open = true;
    _leafPathNodes.push_back(&start);

    while (!_leafPathNodes.empty()) {
        PathNode* current = GetLowestFCostNode();
        // The goal is tested when taken from the open list, not when first seen, so a cheaper way
        // into it can still replace the first one.
        if (current == _endNode) return CalculatePath(*current);

        _leafPathNodes.erase(std::find(_leafPathNodes.begin(), _leafPathNodes.end(), current));
        current->open = false;
        current->closed = true;
        _usedNodeList.push_back(current);

        for (PathNode* neighbour : GetNeighbourList(*current)) {
            if (neighbour->closed) continue;
            if (!neighbour->IsWalkable) {
                neighbour->closed = true;
                _usedNodeList.push_back(neighbour);
                continue;
            }
            const int tentative =
                current->gCost + CalculateDistanceCost(current->CellPosition, neighbour->CellPosition);
            if (tentative < neighbour->gCost) {
                neighbour->cameFromNode = current;
                neighbour->gCost = tentative;
                neighbour->hCost = CalculateDistanceCost(neighbour->CellPosition, to);
                neighbour->CalculateFCost();
                if (!neighbour->open) {
                    neighbour->open = true;
                    _leafPathNodes.push_back(neighbour);
                }
            }
        }
    }
    return std::nullopt;
}

PathFinding::PathNode* PathFinding::GetLowestFCostNode() const {
    PathNode* lowest = _leafPathNodes.front();
    for (PathNode* node : _leafPathNodes)
        if (node->fCost < lowest->fCost) lowest = node;
    return lowest;
}

std::vector<PathFinding::PathNode*> PathFinding::GetNeighbourList(const PathNode& node) {
    std::vector<PathNode*> neighbours;
    neighbours.reserve(NeighborOffsets.size());
    for (GridCell offset : NeighborOffsets) {
        const GridCell cell{node.CellPosition.x + offset.x, node.CellPosition.y + offset.y};
        const bool walkable = _gridManager.IsWalkable(cell, kUnitSize);
        if (!walkable && cell != _endNode->CellPosition) continue;
        auto it = _pathNodesByCellPos.find(cell);
        neighbours.push_back(it != _pathNodesByCellPos.end() ? it->second.get() : &MakeNode(cell, walkable));
    }
    return neighbours;
}

// Walks the back links from the goal to the start, whose link is null, then reverses them, so the
// route holds both end cells.
std::vector<GridCell> PathFinding::CalculatePath(const PathNode& end) {
    std::vector<GridCell> path;
    for (const PathNode* node = &end; node; node = node->cameFromNode) path.push_back(node->CellPosition);
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace game
