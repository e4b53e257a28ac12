#pragma once

#include "engine/ui/LayoutController.h"

namespace engine {

// Sizes its own rectangle to what its object's layout sources ask for (the layout group on it, a text, an
// image), on each axis it fits; an unconstrained axis keeps its size.
class ContentSizeFitter : public LayoutController {
  public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode HorizontalFit() const { return fit_[0]; }
    void SetHorizontalFit(FitMode m) { fit_[0] = m; }
    FitMode VerticalFit() const { return fit_[1]; }
    void SetVerticalFit(FitMode m) { fit_[1] = m; }

    void SetLayout(int axis, bool force) override;
    int Order() const override { return 0; }

  private:
    FitMode fit_[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

}  // namespace engine
