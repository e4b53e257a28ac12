#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children in one row (horizontal) or one column (vertical, top to bottom), `Spacing` apart. Along the row
// each child gets its preferred size; with less room the sizes shrink towards the minimums, with more room
// the surplus goes to the flexible children in proportion (with none, the block sits by the alignment).
// Across the row each child gets the room there is, within its minimum and (unless flexible) its preferred
// size. Where the group does not control a child's size, it uses the child's own size, and places the child
// in its slot by the alignment. Force-expand makes every child at least 1 flexible.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  public:
    float Spacing() const { return spacing_; }
    void SetSpacing(float s) { spacing_ = s; }
    bool ChildControlWidth() const { return control_[0]; }
    void SetChildControlWidth(bool v) { control_[0] = v; }
    bool ChildControlHeight() const { return control_[1]; }
    void SetChildControlHeight(bool v) { control_[1] = v; }
    bool ChildForceExpandWidth() const { return expand_[0]; }
    void SetChildForceExpandWidth(bool v) { expand_[0] = v; }
    bool ChildForceExpandHeight() const { return expand_[1]; }
    void SetChildForceExpandHeight(bool v) { expand_[1] = v; }

    float MinSize(int axis) const override { return Totals(axis).Min; }
    float PreferredSize(int axis) const override { return Totals(axis).Preferred; }
    float FlexibleSize(int axis) const override { return Totals(axis).Flexible; }

  protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    void Arrange(int axis, std::vector<Placement>& out) const override;

  private:
    struct Sizes {
        float Min = 0.0f, Preferred = 0.0f, Flexible = 0.0f;
    };
    Sizes ChildSizes(const RectTransform& child, int axis) const;
    Sizes Totals(int axis) const;
    // Whether the axis runs across the row rather than along it.
    bool Across(int axis) const { return vertical_ != (axis == 1); }

    bool vertical_;
    float spacing_ = 0.0f;
    bool control_[2] = {false, false};
    bool expand_[2] = {true, true};
};

}  // namespace engine
