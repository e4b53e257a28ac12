/*
 * Works out how much room a grid wants and where each child's cell goes, one axis at a time.
 * Wanted answers the size queries and Arrange emits the placements. A flexible grid derives its
 * row count from the current width, so the width has to be settled before the height is asked for.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
// Rounds up: 7 children in lines of 3 need (7 + 2) / 3 = 3 lines.
int CeilDiv(int a, int b) {
    return b <= 0 ? a : (a + b - 1) / b;
}
float On(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
}  // namespace

int GridLayoutGroup::Fitting(int axis) const {
    const float step = On(cellSize_, axis) + On(spacing_, axis);
    if (!(step > 0.0f)) return 1 << 20;  // cells of no size: all in one line
    // A line of n cells has n - 1 gaps, so one extra gap lets the room be divided by whole steps:
    // 320 wide with cells of 100 and gaps of 10 gives 330 / 110 = 3. The small addition keeps
    // rounding error from losing a cell that fits exactly.
    const float room = Size(axis) - PaddingOn(axis) + On(spacing_, axis) + 0.001f;
    return std::max(1, Mathf::FloorToInt(room / step));
}

// The minimum flag matters only for a flexible width: one column at least, but a nearly square
// grid preferred, so 7 children ask for 3 columns. An empty group still asks for one cell.
float GridLayoutGroup::Wanted(int axis, bool minimum) const {
    const int n = static_cast<int>(Children().size());
    int cells = 1;
    if (axis == 0) {
        if (constraint_ == Constraint::FixedColumnCount)
            cells = constraintCount_;
        else if (constraint_ == Constraint::FixedRowCount)
            cells = CeilDiv(n, constraintCount_);
        else
            cells = minimum ? 1 : static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    } else {
        if (constraint_ == Constraint::FixedColumnCount)
            cells = CeilDiv(n, constraintCount_);
        else if (constraint_ == Constraint::FixedRowCount)
            cells = constraintCount_;
        else
            cells = CeilDiv(n, Fitting(0));
    }
    cells = std::max(cells, 1);
    return PaddingOn(axis) + (On(cellSize_, axis) + On(spacing_, axis)) * static_cast<float>(cells) -
           On(spacing_, axis);
}

void GridLayoutGroup::Arrange(int axis, std::vector<Placement>& out) const {
    const auto children = Children();
    const int n = static_cast<int>(children.size());
    if (n == 0) return;
    int columns = 1, rows = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        columns = constraintCount_;
        rows = CeilDiv(n, columns);
    } else if (constraint_ == Constraint::FixedRowCount) {
        rows = constraintCount_;
        columns = CeilDiv(n, rows);
    } else {
        columns = Fitting(0);
        rows = Fitting(1);
    }
    const bool byRow = startAxis_ == Axis::Horizontal;
    const int perLine = byRow ? columns : rows;
    // Counts only the cells that get filled, so the alignment applies to the visible block: 2
    // children in a grid of 5 columns are aligned as 2 columns.
    const int usedColumns = byRow ? std::clamp(columns, 1, n) : std::clamp(columns, 1, CeilDiv(n, perLine));
    const int usedRows = byRow ? std::clamp(rows, 1, CeilDiv(n, perLine)) : std::clamp(rows, 1, n);
    const int used = axis == 0 ? usedColumns : usedRows;
    const float cell = On(cellSize_, axis), gap = On(spacing_, axis);
    const float start =
        StartOffset(axis, static_cast<float>(used) * cell + static_cast<float>(used - 1) * gap);
    const int corner = static_cast<int>(startCorner_);
    // Relies on the order of the Corner values: odd ones are on the right, the last two at the
    // bottom.
    const bool reversed = axis == 0 ? (corner % 2) == 1 : (corner / 2) == 1;
    for (int i = 0; i < n; ++i) {
        // Filling by row with 3 per line, child 3 lands in column 0 of row 1; from a right-hand
        // corner its column becomes 3 - 1 - 0 = 2.
        int index = axis == 0 ? (byRow ? i % perLine : i / perLine) : (byRow ? i / perLine : i % perLine);
        if (reversed) index = used - 1 - index;
        out.push_back({children[static_cast<std::size_t>(i)],
                       start + (cell + gap) * static_cast<float>(index), cell, true});
    }
}

}  // namespace engine
