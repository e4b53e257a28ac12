/*
 * Implements an async popup whose content routine polls a flag until the content is marked ready.
 */
#include "foundation/navigation/Demo/MyAsyncPopup.h"

namespace ZantraNavigation::Demo {

bool MyAsyncPopup::CheckRequiredConditions(const std::shared_ptr<AsyncPopupParams>& /*params*/) {
    return true;
}

engine::Routine MyAsyncPopup::InitializeContent() {
    return WaitUntilReady(engine::Ref<MyAsyncPopup>(this));
}

// Testing self after each wait ends the loop once the popup is gone; a flag set just after a check
// is noticed about 0.1 seconds later.
engine::Routine MyAsyncPopup::WaitUntilReady(engine::Ref<MyAsyncPopup> self) {
    while (self && !self->contentReady_) co_await engine::WaitForSecondsRealtime(kReadyCheckSeconds);
}

void MyAsyncPopup::Open(std::shared_ptr<ZantraNavigation::PopupParams> params) {
    AsyncPopupView::Open(std::move(params));
    SetIsSuccess(false);
}

void MyAsyncPopup::Close() {
    SetCloseButtonVisibility(false);
    ClosingAnimation();
}

}  // namespace ZantraNavigation::Demo
