#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children in cells of one size, filled row by row (or column by column) from a start corner. Flexible
// fits as many columns as the width holds (as many rows as the height holds, when filling by column); a
// fixed column or row count sets that count. Every child takes the cell size.
class GridLayoutGroup : public LayoutGroup {
  public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 CellSize() const { return cellSize_; }
    void SetCellSize(Vector2 s) { cellSize_ = s; }
    Vector2 Spacing() const { return spacing_; }
    void SetSpacing(Vector2 s) { spacing_ = s; }
    Corner StartCorner() const { return startCorner_; }
    void SetStartCorner(Corner c) { startCorner_ = c; }
    Axis StartAxis() const { return startAxis_; }
    void SetStartAxis(Axis a) { startAxis_ = a; }
    Constraint GetConstraint() const { return constraint_; }
    void SetConstraint(Constraint c) { constraint_ = c; }
    int ConstraintCount() const { return constraintCount_; }
    // Counts below 1 become 1.
    void SetConstraintCount(int n) { constraintCount_ = n < 1 ? 1 : n; }

    float MinSize(int axis) const override { return Wanted(axis, true); }
    float PreferredSize(int axis) const override { return Wanted(axis, false); }

  protected:
    void Arrange(int axis, std::vector<Placement>& out) const override;

  private:
    float Wanted(int axis, bool minimum) const;
    // How many cells fit along the axis in the group's current size (at least 1).
    int Fitting(int axis) const;

    Vector2 cellSize_{100.0f, 100.0f};
    Vector2 spacing_;
    Corner startCorner_ = Corner::UpperLeft;
    Axis startAxis_ = Axis::Horizontal;
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

}  // namespace engine
