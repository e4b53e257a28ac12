#pragma once

#include <vector>

#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutController.h"

namespace engine {

class RectTransform;

// Space kept free inside a rectangle's edges.
struct RectOffset {
    float Left = 0.0f, Right = 0.0f, Top = 0.0f, Bottom = 0.0f;
    float Horizontal() const { return Left + Right; }
    float Vertical() const { return Top + Bottom; }
};

// Where a block smaller than its space sits in it.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// Places the active children of its object that have rect transforms and do not ignore layout, in sibling
// order; it anchors each to its rectangle's upper-left corner on the axes it places. Its own size wishes
// come from those children (it is a layout source of its object).
class LayoutGroup : public LayoutController, public ILayoutElement {
  public:
    const RectOffset& Padding() const { return padding_; }
    void SetPadding(RectOffset p) { padding_ = p; }
    TextAnchor ChildAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor a) { childAlignment_ = a; }

    float FlexibleSize(int /*axis*/) const override { return -1.0f; }

    void SetLayout(int axis, bool force) final;

  protected:
    // One child's place on one axis: its offset from the padded start edge side and, when `sized`, its size.
    struct Placement {
        RectTransform* Child;
        float Position;
        float Size;
        bool Sized;
        bool operator==(const Placement&) const = default;
    };

    // The children it places.
    std::vector<RectTransform*> Children() const;
    // This object's rect transform, or null.
    RectTransform* Rect() const;
    float Size(int axis) const;
    float PaddingOn(int axis) const { return axis == 0 ? padding_.Horizontal() : padding_.Vertical(); }
    // 0, 0.5 or 1: left, centre, right on the width; top, middle, bottom on the height.
    float AlignmentOn(int axis) const;
    // Where a block of the given size (padding not counted) starts, from the start edge.
    float StartOffset(int axis, float required) const;
    // The placements along one axis.
    virtual void Arrange(int axis, std::vector<Placement>& out) const = 0;

  private:
    static void Apply(const Placement& p, int axis);

    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    std::vector<Placement> applied_[2];
    std::vector<Placement> scratch_;
};

}  // namespace engine
