#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

// An axis-aligned rectangle on the ground: x from MinX to MaxX and z from MinZ to MaxZ.
struct NavRect {
    float MinX = 0.0f, MinZ = 0.0f, MaxX = 0.0f, MaxZ = 0.0f;

    // The rectangle of the given size (along x and along z) centred on the point's x and z.
    static NavRect Around(Vector3 center, float sizeX, float sizeZ) {
        return {center.x - sizeX * 0.5f, center.z - sizeZ * 0.5f, center.x + sizeX * 0.5f,
                center.z + sizeZ * 0.5f};
    }
    // Lower and left edges inside, upper and right edges outside, so touching rectangles share no point.
    bool Contains(float x, float z) const { return x >= MinX && x < MaxX && z >= MinZ && z < MaxZ; }
};

enum class NavMeshPathStatus {
    PathComplete,  // the path ends at the destination
    PathPartial,   // the destination cannot be reached; the path ends at the nearest point that can
    PathInvalid,   // no path
};

// A path over the walkable area: its corners from the start point to the end, on the start's height.
struct NavMeshPath {
    std::vector<Vector3> Corners;
    NavMeshPathStatus Status = NavMeshPathStatus::PathInvalid;

    // Along the ground (x and z), corner to corner.
    float Length() const;
};

// The walkable area of the scene: open rectangles (the plots) with obstacle rectangles cut out of them,
// both changing at run time. Paths are found on a grid of square cells: a cell is walkable when its centre
// lies in an open rectangle and no obstacle overlaps it. A* over the cells (eight neighbours, no cutting of
// blocked corners) finds the way, and the cell path is pulled straight wherever the ground between two
// points is walkable, so that a path is a few corners. With no open rectangle at all the whole ground is
// walkable and every path is a straight line.
class NavMesh {
  public:
    static constexpr float kDefaultCellSize = 0.5f;

    // Ids start at 1; 0 means refused (a rectangle that is not finite or has no area is refused and logged).
    static int AddArea(NavRect area);
    static int AddObstacle(NavRect obstacle);
    // Takes an area or obstacle out again; an unknown id does nothing.
    static void Remove(int id);
    static void Clear();

    static float CellSize();
    // Sizes that are not finite or not above 0.01 are refused and logged.
    static void SetCellSize(float size);

    // Whether any open rectangle is declared.
    static bool HasAreas();
    // Whether the point's cell is walkable (everywhere when no rectangle is declared).
    static bool IsWalkable(Vector3 point);
    // The path from one point to another, at once. A start off the walkable area walks to its nearest
    // walkable cell first; a destination that cannot be reached gives a partial path to the reachable
    // point nearest to it. False (and an invalid path) when the points are not finite or nothing is
    // walkable.
    static bool CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path);

    // Moves on with every change of the walkable area, so that agents know to find their paths again.
    static std::uint64_t Version();
};

}  // namespace engine
