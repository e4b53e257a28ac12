#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/navigation/NavMesh.h"

namespace engine::detail {

// The walkable area rasterised to square cells, with A* and straight-line tests over them. Points are
// (x, z) pairs carried in a Vector2. Private to engine/navigation.
class NavGrid {
  public:
    // Cells beyond this count are made larger, so that a huge area cannot exhaust memory.
    static constexpr std::size_t kMaxCells = std::size_t{1} << 20;

    void Build(const std::vector<NavRect>& areas, const std::vector<NavRect>& obstacles, float cellSize);
    bool Empty() const { return nx_ == 0; }
    bool WalkableAt(Vector2 p) const;
    // Fills `corners` (start first) and tells whether the destination itself was reached. False when no
    // walkable cell exists.
    bool FindPath(Vector2 from, Vector2 to, std::vector<Vector2>& corners, bool& complete) const;

  private:
    int CellX(float x) const;
    int CellZ(float z) const;
    bool Inside(int cx, int cz) const { return cx >= 0 && cz >= 0 && cx < nx_ && cz < nz_; }
    bool Open(int cx, int cz) const {
        return Inside(cx, cz) && walk_[static_cast<std::size_t>(cz) * static_cast<std::size_t>(nx_) +
                                       static_cast<std::size_t>(cx)] != 0;
    }
    int Index(int cx, int cz) const { return cz * nx_ + cx; }
    Vector2 Centre(int index) const;
    // Whether every cell the segment crosses is walkable.
    bool Clear(Vector2 a, Vector2 b) const;
    // The walkable cell nearest to the point, or -1.
    int NearestOpen(Vector2 p) const;
    // A* from cell to cell; fills `cells` (start first). When the goal cannot be reached, the path goes to
    // the reached cell nearest to `target` and the result is false.
    bool Search(int start, int goal, Vector2 target, std::vector<int>& cells) const;

    float originX_ = 0.0f, originZ_ = 0.0f, cell_ = 1.0f;
    int nx_ = 0, nz_ = 0;
    std::vector<std::uint8_t> walk_;

    // Search scratch, kept between searches so that a search does not allocate.
    mutable std::vector<float> cost_;
    mutable std::vector<int> parent_;
    mutable std::vector<std::uint32_t> seen_;  // == stamp_: cost_ and parent_ are this search's
    mutable std::vector<std::uint32_t> done_;
    mutable std::uint32_t stamp_ = 0;
    struct Frontier {
        float f;
        int cell;
    };
    mutable std::vector<Frontier> heap_;
};

}  // namespace engine::detail
