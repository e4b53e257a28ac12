#pragma once

#include "engine/core/Component.h"

namespace engine {

// A component that places interface elements: a layout group places its children, a content size fitter
// sizes its own rectangle. LayoutRebuilder runs the enabled ones, parents before children, widths first.
class LayoutController : public Behaviour {
  public:
    ~LayoutController() override;
    void OnEnable() override;
    void OnDisable() override;

    // Places along one axis (0 the width, 1 the height). Unless forced, a group whose result is what it
    // set last time leaves its children alone, so that something moving them (a tween) is not undone.
    virtual void SetLayout(int axis, bool force) = 0;
    // Lower runs first among the controllers of one object: a fitter sizes the rectangle its group fills.
    virtual int Order() const { return 1; }
};

}  // namespace engine
