#pragma once

#include <memory>

#include "foundation/navigation/OverlayView.h"

namespace ZantraNavigation::Demo {

// The least an overlay needs: open as the base does, without a result, and close as an overlay view.
class MyOverlay : public OverlayView {
  public:
    using OverlayView::Open;
    void Open(std::shared_ptr<ZantraNavigation::OverlayParams> params) override {
        OverlayView::Open(std::move(params));
        SetIsSuccess(false);
    }
    void Close() override { OverlayView::Close(); }
};

}  // namespace ZantraNavigation::Demo
