#pragma once

#include <memory>

#include "foundation/navigation/PanelView.h"

namespace ZantraNavigation::Demo {

// The least a panel needs: open as the base does and start each opening without a result.
class MyPanel : public PanelView {
  public:
    using PanelView::Open;
    void Open(std::shared_ptr<PanelParams> params) override {
        PanelView::Open(std::move(params));
        SetIsSuccess(false);
    }
    void Close() override { PanelView::Close(); }
};

}  // namespace ZantraNavigation::Demo
