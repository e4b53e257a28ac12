/*
 * Keeps rectangles of ground and obstacles in one shared state and answers walkability and path
 * queries from a grid built out of them. Edits only change the rectangles or cell size and raise a
 * version; the next query that needs the grid rebuilds it if that version has moved on. While
 * there are no areas, queries skip the grid: finite points are walkable and paths are straight
 * lines.
 */
#include "engine/navigation/NavMesh.h"

#include <cmath>
#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/navigation/detail/NavGrid.h"

namespace engine {
namespace {
// Coordinates beyond this are refused: they are no scene's ground, and they keep the grid's sums finite.
constexpr float kMaxCoordinate = 1e6f;

struct State {
    std::map<int, NavRect> areas;  // by id, so that a rebuild never depends on addresses
    std::map<int, NavRect> obstacles;
    // Areas and obstacles draw from one sequence, so an id names a single rectangle. Starting at 1
    // leaves 0 to mean refused.
    int nextId = 1;
    float cellSize = NavMesh::kDefaultCellSize;
    std::uint64_t version = 1;
    // Behind `version` from the start, so the first use of the grid builds it.
    std::uint64_t builtVersion = 0;
    detail::NavGrid grid;
};

State& S() {
    static ProcessLocal<State> state;
    return *state;
}

// Three edits in a row cost one build, at the next query. Code that changes what the grid is built
// from must raise `version`, or queries keep the old grid.
const detail::NavGrid& Grid() {
    State& s = S();
    if (s.builtVersion != s.version) {
        std::vector<NavRect> areas, obstacles;
        for (auto& [id, r] : s.areas) areas.push_back(r);
        for (auto& [id, r] : s.obstacles) obstacles.push_back(r);
        s.grid.Build(areas, obstacles, s.cellSize);
        s.builtVersion = s.version;
    }
    return s.grid;
}

bool Valid(const NavRect& r) {
    for (float v : {r.MinX, r.MinZ, r.MaxX, r.MaxZ})
        if (!std::isfinite(v) || std::fabs(v) > kMaxCoordinate) return false;
    // Also refuses swapped corners and rectangles without width or depth.
    return r.MaxX > r.MinX && r.MaxZ > r.MinZ;
}

// A refused rectangle returns 0 and leaves the version alone, so it causes no rebuild.
int Add(std::map<int, NavRect>& into, NavRect r, const char* what) {
    if (!Valid(r)) {
        Log::Error(std::string("NavMesh: an ") + what +
                   " needs finite corners within a million units and a size above 0; refused");
        return 0;
    }
    State& s = S();
    int id = s.nextId++;
    into[id] = r;
    ++s.version;
    return id;
}

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

// Measured over the ground, ignoring height: a step of (3, 5, 4) counts as 5. Fewer than two
// corners give 0.
float NavMeshPath::Length() const {
    float sum = 0.0f;
    for (std::size_t i = 1; i < Corners.size(); ++i) {
        Vector3 d = Corners[i] - Corners[i - 1];
        sum += std::sqrt(d.x * d.x + d.z * d.z);
    }
    return sum;
}

int NavMesh::AddArea(NavRect area) {
    return Add(S().areas, area, "area");
}

int NavMesh::AddObstacle(NavRect obstacle) {
    return Add(S().obstacles, obstacle, "obstacle");
}

// An unknown id changes nothing and keeps the built grid.
void NavMesh::Remove(int id) {
    State& s = S();
    if (s.areas.erase(id) + s.obstacles.erase(id) > 0) ++s.version;
}

// The id counter and cell size are kept, so an id from before the clear cannot name a later
// rectangle.
void NavMesh::Clear() {
    State& s = S();
    s.areas.clear();
    s.obstacles.clear();
    ++s.version;
}

float NavMesh::CellSize() {
    return S().cellSize;
}

void NavMesh::SetCellSize(float size) {
    if (!std::isfinite(size) || !(size > 0.01f)) {
        Log::Error("NavMesh: a cell size must be a finite number above 0.01; kept " +
                   std::to_string(S().cellSize));
        return;
    }
    S().cellSize = size;
    // The existing grid was built with the old size.
    ++S().version;
}

bool NavMesh::HasAreas() {
    return !S().areas.empty();
}

bool NavMesh::IsWalkable(Vector3 point) {
    if (!HasAreas()) return true;
    return Grid().WalkableAt({point.x, point.z});
}

// The path is reset first, so a false return leaves it empty and invalid. True also covers a
// partial path; the status tells which. Corners take the height of `from`, and that of `to` is not
// used.
bool NavMesh::CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) {
    path.Corners.clear();
    path.Status = NavMeshPathStatus::PathInvalid;
    if (!Finite(from) || !Finite(to)) return false;
    if (!HasAreas()) {
        path.Corners = {from, {to.x, from.y, to.z}};
        path.Status = NavMeshPathStatus::PathComplete;
        return true;
    }
    static std::vector<Vector2> corners;  // reused: paths are found often
    bool complete = false;
    if (!Grid().FindPath({from.x, from.z}, {to.x, to.z}, corners, complete)) return false;
    // The grid works in two dimensions, so the y of its corners is the world's z.
    for (Vector2 c : corners) path.Corners.push_back({c.x, from.y, c.y});
    path.Status = complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
    return true;
}

std::uint64_t NavMesh::Version() {
    return S().version;
}

}  // namespace engine
