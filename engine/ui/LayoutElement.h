#pragma once

#include "engine/core/Component.h"
#include "engine/ui/ILayoutElement.h"

namespace engine {

// Sizes set by hand for the layout group above: each one that is 0 or more overrides what the element's
// own contents would say (-1, the default, leaves it to them). An element that ignores the layout is left
// where it is by its group.
class LayoutElement : public Behaviour, public ILayoutElement {
  public:
    bool IgnoreLayout() const { return ignoreLayout_; }
    void SetIgnoreLayout(bool v) { ignoreLayout_ = v; }
    float MinWidth() const { return min_[0]; }
    void SetMinWidth(float v) { min_[0] = v; }
    float MinHeight() const { return min_[1]; }
    void SetMinHeight(float v) { min_[1] = v; }
    float PreferredWidth() const { return preferred_[0]; }
    void SetPreferredWidth(float v) { preferred_[0] = v; }
    float PreferredHeight() const { return preferred_[1]; }
    void SetPreferredHeight(float v) { preferred_[1] = v; }
    float FlexibleWidth() const { return flexible_[0]; }
    void SetFlexibleWidth(float v) { flexible_[0] = v; }
    float FlexibleHeight() const { return flexible_[1]; }
    void SetFlexibleHeight(float v) { flexible_[1] = v; }
    void SetLayoutPriority(int p) { priority_ = p; }

    float MinSize(int axis) const override { return min_[axis & 1]; }
    float PreferredSize(int axis) const override { return preferred_[axis & 1]; }
    float FlexibleSize(int axis) const override { return flexible_[axis & 1]; }
    int LayoutPriority() const override { return priority_; }

  private:
    bool ignoreLayout_ = false;
    float min_[2] = {-1.0f, -1.0f};
    float preferred_[2] = {-1.0f, -1.0f};
    float flexible_[2] = {-1.0f, -1.0f};
    int priority_ = 1;
};

}  // namespace engine
