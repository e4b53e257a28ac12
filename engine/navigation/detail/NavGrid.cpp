/*
 * Rasterises rectangles into a grid of walkable cells and finds paths over it. Build must run
 * first, as it sets the grid's size and sizes the scratch arrays the searches share. FindPath
 * moves a start that is off the area to the nearest open cell, tries a straight line with Clear,
 * and otherwise runs Search and pulls its cell path straight with Clear again. Search writes to
 * mutable scratch even though it is const, so two searches on one grid must not overlap in time.
 */
#include "engine/navigation/detail/NavGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Log.h"

namespace engine::detail {
namespace {
constexpr float kSqrt2 = 1.41421356f;
// Compared with fractions of a segment's length in Clear, not with world units.
constexpr float kCornerEps = 1e-6f;

bool HeapLess(float fa, int ca, float fb, int cb) {
    // The heap keeps its largest element on top; "larger" here is the cheaper one, lower index on ties,
    // so that equal searches always expand in the same order.
    return fa > fb || (fa == fb && ca > cb);
}
}  // namespace

void NavGrid::Build(const std::vector<NavRect>& areas, const std::vector<NavRect>& obstacles,
                    float cellSize) {
    // Emptied first, so that a build without areas leaves Empty() true.
    nx_ = nz_ = 0;
    walk_.clear();
    if (areas.empty()) return;
    float minX = areas[0].MinX, minZ = areas[0].MinZ, maxX = areas[0].MaxX, maxZ = areas[0].MaxZ;
    for (const NavRect& a : areas) {
        minX = std::min(minX, a.MinX);
        minZ = std::min(minZ, a.MinZ);
        maxX = std::max(maxX, a.MaxX);
        maxZ = std::max(maxZ, a.MaxZ);
    }
    // Taken in double so that neither the extent nor the cell count below can overflow.
    const double w = static_cast<double>(maxX) - minX, h = static_cast<double>(maxZ) - minZ;
    // Each enlargement by 1.25 cuts the count to about 64 percent. An area of 1000 by 1000 at 0.5
    // needs 4,000,000 cells; after 0.625 and 0.78125 it settles at 0.9765625, where 1024 * 1024
    // just meets kMaxCells.
    double cell = cellSize;
    while (std::ceil(w / cell) * std::ceil(h / cell) > static_cast<double>(kMaxCells)) cell *= 1.25;
    if (cell != cellSize)
        Log::Warning("NavMesh: the walkable area is too large for its cell size; cells of " +
                     std::to_string(cell) + " are used");
    cell_ = static_cast<float>(cell);
    originX_ = minX;
    originZ_ = minZ;
    nx_ = std::max(1, static_cast<int>(std::ceil(w / cell)));
    nz_ = std::max(1, static_cast<int>(std::ceil(h / cell)));
    walk_.assign(static_cast<std::size_t>(nx_) * static_cast<std::size_t>(nz_), 0);

    for (const NavRect& a : areas)
        for (int cz = std::max(0, CellZ(a.MinZ)); cz <= std::min(nz_ - 1, CellZ(a.MaxZ)); ++cz)
            for (int cx = std::max(0, CellX(a.MinX)); cx <= std::min(nx_ - 1, CellX(a.MaxX)); ++cx) {
                Vector2 c = Centre(Index(cx, cz));
                if (a.Contains(c.x, c.y)) walk_[static_cast<std::size_t>(Index(cx, cz))] = 1;
            }
    // Runs after the areas are marked, so an obstacle wins wherever it overlaps any of them.
    for (const NavRect& o : obstacles)
        for (int cz = std::max(0, CellZ(o.MinZ)); cz <= std::min(nz_ - 1, CellZ(o.MaxZ)); ++cz)
            for (int cx = std::max(0, CellX(o.MinX)); cx <= std::min(nx_ - 1, CellX(o.MaxX)); ++cx) {
                // Blocked when the obstacle's inside overlaps the cell; touching an edge is not enough.
                float x0 = originX_ + static_cast<float>(cx) * cell_,
                      z0 = originZ_ + static_cast<float>(cz) * cell_;
                if (x0 < o.MaxX && x0 + cell_ > o.MinX && z0 < o.MaxZ && z0 + cell_ > o.MinZ)
                    walk_[static_cast<std::size_t>(Index(cx, cz))] = 0;
            }
    cost_.assign(walk_.size(), 0.0f);
    parent_.assign(walk_.size(), -1);
    seen_.assign(walk_.size(), 0);
    done_.assign(walk_.size(), 0);
    // Search raises the stamp before using it, so the zeros above read as untouched.
    stamp_ = 0;
}

// Floors, since a cast alone would pull -0.4 up to cell 0. The clamp to -1..nx_ keeps the cast
// within int and still leaves points beyond the grid outside it, so callers must test with Open or
// clamp again before indexing.
int NavGrid::CellX(float x) const {
    double v = std::floor((static_cast<double>(x) - originX_) / cell_);
    return static_cast<int>(std::clamp(v, -1.0, static_cast<double>(nx_)));
}

int NavGrid::CellZ(float z) const {
    double v = std::floor((static_cast<double>(z) - originZ_) / cell_);
    return static_cast<int>(std::clamp(v, -1.0, static_cast<double>(nz_)));
}

// Undoes Index: with nx_ 10, index 23 is column 3, row 2, and with cells of 0.5 from origin 0 its
// centre is (1.75, 1.25).
Vector2 NavGrid::Centre(int index) const {
    int cx = index % nx_, cz = index / nx_;
    return {originX_ + (static_cast<float>(cx) + 0.5f) * cell_,
            originZ_ + (static_cast<float>(cz) + 0.5f) * cell_};
}

bool NavGrid::WalkableAt(Vector2 p) const {
    return Open(CellX(p.x), CellZ(p.y));
}

// Walks the grid cell by cell along the segment, with t running from 0 at a to 1 at b. tMax holds
// the t of the next border on each axis and tDelta the t between borders. From x 0.25 to 1.75 with
// cells of 0.5 and origin 0, borders come at t 1/6, 1/2 and 5/6, so cells 0 to 3 are tested.
bool NavGrid::Clear(Vector2 a, Vector2 b) const {
    int cx = CellX(a.x), cz = CellZ(a.y);
    const int ex = CellX(b.x), ez = CellZ(b.y);
    if (!Open(cx, cz) || !Open(ex, ez)) return false;
    const float dx = b.x - a.x, dz = b.y - a.y;
    const int stepX = dx > 0 ? 1 : (dx < 0 ? -1 : 0);
    const int stepZ = dz > 0 ? 1 : (dz < 0 ? -1 : 0);
    constexpr float inf = std::numeric_limits<float>::infinity();
    auto firstBorder = [&](int c, int step, float origin, float from, float d) {
        if (step == 0) return inf;
        float border = origin + static_cast<float>(c + (step > 0 ? 1 : 0)) * cell_;
        return (border - from) / d;
    };
    float tMaxX = firstBorder(cx, stepX, originX_, a.x, dx);
    float tMaxZ = firstBorder(cz, stepZ, originZ_, a.y, dz);
    const float tDeltaX = stepX ? cell_ / std::fabs(dx) : inf;
    const float tDeltaZ = stepZ ? cell_ / std::fabs(dz) : inf;
    // The walk moves one way on each axis and stops off the grid, so it takes fewer steps than
    // this.
    for (int guard = nx_ + nz_ + 4; guard > 0; --guard) {
        // The second test ends the walk when no border is left before b, even if rounding kept it
        // from landing on b's own cell.
        if ((cx == ex && cz == ez) || (tMaxX > 1.0f && tMaxZ > 1.0f)) return true;
        if (std::fabs(tMaxX - tMaxZ) < kCornerEps) {
            // Through a cell corner: both cells beside the corner must be open, as for a diagonal step.
            if (!Open(cx + stepX, cz) || !Open(cx, cz + stepZ)) return false;
            cx += stepX;
            cz += stepZ;
            tMaxX += tDeltaX;
            tMaxZ += tDeltaZ;
        } else if (tMaxX < tMaxZ) {
            cx += stepX;
            tMaxX += tDeltaX;
        } else {
            cz += stepZ;
            tMaxZ += tDeltaZ;
        }
        if (!Open(cx, cz)) return false;
    }
    return true;
}

int NavGrid::NearestOpen(Vector2 p) const {
    // Needs a grid that is not empty, or the upper bound would fall below the lower; FindPath
    // checks that first.
    const int px = std::clamp(CellX(p.x), 0, nx_ - 1), pz = std::clamp(CellZ(p.y), 0, nz_ - 1);
    int best = -1;
    float bestD = std::numeric_limits<float>::infinity();
    const int rings = std::max(nx_, nz_);
    // The first hit need not be the nearest: seen from a cell's centre, a corner of ring 3 is
    // about 4.24 cells away but the middle of a side of ring 4 only 4. Rings go on until none can
    // beat the best.
    for (int r = 0; r <= rings; ++r) {
        // Every cell of ring r is at least (r - 1) cells from any point of the starting cell.
        if (best >= 0 && static_cast<float>(r - 1) * cell_ > bestD) break;
        for (int cz = pz - r; cz <= pz + r; ++cz)
            for (int cx = px - r; cx <= px + r; ++cx) {
                if (std::max(std::abs(cx - px), std::abs(cz - pz)) != r || !Open(cx, cz)) continue;
                float d = Vector2::Distance(Centre(Index(cx, cz)), p);
                if (d < bestD) {
                    bestD = d;
                    best = Index(cx, cz);
                }
            }
    }
    return best;
}

bool NavGrid::Search(int start, int goal, Vector2 target, std::vector<int>& cells) const {
    // A new stamp voids the previous search's marks without clearing the arrays. When the counter
    // wraps to 0, old marks could match again, so they are wiped.
    if (++stamp_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0);
        std::fill(done_.begin(), done_.end(), 0);
        stamp_ = 1;
    }
    // Without a goal cell the estimate aims at the target itself, and the search runs until each
    // cell it can reach is expanded.
    const Vector2 aim = goal >= 0 ? Centre(goal) : target;
    auto less = [](const Frontier& a, const Frontier& b) { return HeapLess(a.f, a.cell, b.f, b.cell); };
    auto su = [](int i) { return static_cast<std::size_t>(i); };
    heap_.clear();
    cost_[su(start)] = 0.0f;
    parent_[su(start)] = -1;
    seen_[su(start)] = stamp_;
    heap_.push_back({Vector2::Distance(Centre(start), aim), start});
    int best = start;
    float bestD = Vector2::Distance(Centre(start), target);
    bool reached = false;
    while (!heap_.empty()) {
        std::pop_heap(heap_.begin(), heap_.end(), less);
        const int cur = heap_.back().cell;
        heap_.pop_back();
        // A cell is pushed again whenever a cheaper way to it is found; its cheapest entry comes
        // out first and later ones are dropped here.
        if (done_[su(cur)] == stamp_) continue;
        done_[su(cur)] = stamp_;
        if (cur == goal) {
            best = cur;
            reached = true;
            break;
        }
        // Remembers the expanded cell nearest to the target, as the end of a partial path.
        if (float d = Vector2::Distance(Centre(cur), target); d < bestD) {
            bestD = d;
            best = cur;
        }
        const int x = cur % nx_, z = cur / nx_;
        for (int oz = -1; oz <= 1; ++oz)
            for (int ox = -1; ox <= 1; ++ox) {
                if ((ox == 0 && oz == 0) || !Open(x + ox, z + oz)) continue;
                const bool diagonal = ox != 0 && oz != 0;
                // A diagonal step needs both cells beside it open, so that the path does not cut
                // an obstacle's corner.
                if (diagonal && (!Open(x + ox, z) || !Open(x, z + oz))) continue;
                const int n = Index(x + ox, z + oz);
                if (done_[su(n)] == stamp_) continue;
                // Costs are in world units like the estimate: with cells of 0.5, a straight step
                // is 0.5 and a diagonal about 0.707.
                const float g = cost_[su(cur)] + (diagonal ? kSqrt2 : 1.0f) * cell_;
                if (seen_[su(n)] == stamp_ && g >= cost_[su(n)]) continue;
                seen_[su(n)] = stamp_;
                cost_[su(n)] = g;
                parent_[su(n)] = cur;
                heap_.push_back({g + Vector2::Distance(Centre(n), aim), n});
                std::push_heap(heap_.begin(), heap_.end(), less);
            }
    }
    cells.clear();
    // The start's parent of -1 ends the walk back.
    for (int c = best; c >= 0; c = parent_[su(c)]) cells.push_back(c);
    std::reverse(cells.begin(), cells.end());
    return reached;
}

bool NavGrid::FindPath(Vector2 from, Vector2 to, std::vector<Vector2>& corners, bool& complete) const {
    corners.clear();
    complete = false;
    if (Empty()) return false;
    Vector2 start = from;
    int startCell = Open(CellX(from.x), CellZ(from.y)) ? Index(CellX(from.x), CellZ(from.y)) : -1;
    if (startCell < 0) {
        // Off the walkable area: the first leg brings the agent onto it.
        startCell = NearestOpen(from);
        if (startCell < 0) return false;
        corners.push_back(from);
        start = Centre(startCell);
    }
    const int goalCell = Open(CellX(to.x), CellZ(to.y)) ? Index(CellX(to.x), CellZ(to.y)) : -1;
    if (goalCell >= 0 && Clear(start, to)) {
        corners.push_back(start);
        corners.push_back(to);
        complete = true;
        return true;
    }
    std::vector<int> cells;
    complete = Search(startCell, goalCell, to, cells);
    std::vector<Vector2> points;
    points.reserve(cells.size() + 1);
    points.push_back(start);
    // The first and last cells are left out, as the exact start and the path's end stand in for
    // their centres.
    for (std::size_t i = 1; i + 1 < cells.size(); ++i) points.push_back(Centre(cells[i]));
    if (complete)
        points.push_back(to);
    else if (cells.size() > 1)
        points.push_back(Centre(cells.back()));

    // Pull the cell path straight: keep a point only where the ground from the last kept one to the
    // point after it is not clear.
    corners.push_back(points[0]);
    std::size_t anchor = 0;
    // With points 0 to 4, if 0 sees 2 but not 3, point 2 is kept and becomes the anchor; if 2 then
    // sees 4, the corners are 0, 2 and 4.
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        if (Clear(points[anchor], points[i + 1])) continue;
        corners.push_back(points[i]);
        anchor = i;
    }
    // A lone point means no reachable cell is nearer to the destination than the start cell, so
    // the path ends where it starts.
    if (points.size() > 1) corners.push_back(points.back());
    return true;
}

}  // namespace engine::detail
