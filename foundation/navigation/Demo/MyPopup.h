#pragma once

#include <memory>

#include "foundation/navigation/PopupView.h"

namespace ZantraNavigation::Demo {

// The least a popup needs: open as the base does, without a result, and close with the closing animation.
class MyPopup : public PopupView {
  public:
    using PopupView::Open;
    void Open(std::shared_ptr<PopupParams> params) override {
        PopupView::Open(std::move(params));
        SetIsSuccess(false);
    }
    void Close() override { PopupView::Close(); }
};

}  // namespace ZantraNavigation::Demo
