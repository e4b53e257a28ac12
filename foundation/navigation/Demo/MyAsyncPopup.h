#pragma once

#include <memory>

#include "engine/routine/Routine.h"
#include "foundation/navigation/AsyncPopupView.h"

namespace ZantraNavigation::Demo {

// The least an async popup needs: no conditions, and content that is ready once told so.
class MyAsyncPopup : public AsyncPopupView {
  public:
    using AsyncPopupView::Open;

    // Marks the content as loaded; the content routine sees it at its next check.
    void SetContentReady(bool ready) { contentReady_ = ready; }
    bool ContentReady() const { return contentReady_; }

    bool CheckRequiredConditions(const std::shared_ptr<AsyncPopupParams>& params) override;
    engine::Routine InitializeContent() override;
    void Open(std::shared_ptr<ZantraNavigation::PopupParams> params) override;
    void Close() override;

    static constexpr float kReadyCheckSeconds = 0.1f;

  private:
    engine::Routine WaitUntilReady(engine::Ref<MyAsyncPopup> self);

    bool contentReady_ = false;
};

}  // namespace ZantraNavigation::Demo
