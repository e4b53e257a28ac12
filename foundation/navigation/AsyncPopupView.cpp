/*
 * Loads a popup's content before showing it. OpenPopup settles the parameters, shows a loading
 * overlay if none is up, and starts a deadline timer and a content routine. When the content
 * routine ends, OnContentReady stops the timer and closes that overlay, and OnLoadingPopupClosed
 * then opens the popup itself. If the deadline passes or the popup is closed first, AbandonLoading
 * stops both routines. contentInitialized_ links these steps: while it is false there may be
 * loading to abandon, and OnLoadingPopupClosed opens nothing.
 */
#include "foundation/navigation/AsyncPopupView.h"

#include "engine/core/Time.h"
#include "foundation/navigation/Nav.h"
#include "foundation/navigation/OverlayManager.h"
#include "foundation/navigation/OverlayParams.h"
#include "foundation/scheduling/CoroutineController.h"

namespace ZantraNavigation {

using ZantraCoroutine::CoroutineController;

bool AsyncPopupView::OpenPopup(std::shared_ptr<ZantraNavigation::PopupParams> params) {
    contentInitialized_ = false;
    popupOpened_ = false;
    loadingOverlay_.Reset();
    // Async parameters are shared with the caller, plain ones become a new object without a
    // deadline, and null gives defaults for this view's own content type. In the last two cases
    // asAsync is null, and CheckRequiredConditions receives that null.
    auto asAsync = std::dynamic_pointer_cast<AsyncPopupParams>(params);
    if (asAsync)
        popupParams_ = asAsync;
    else if (params)
        popupParams_ = std::make_shared<AsyncPopupParams>(*params, -1);
    else
        popupParams_ = std::make_shared<AsyncPopupParams>(ContentType());
    Initialize(std::shared_ptr<ContentParams>(popupParams_));

    if (!CheckRequiredConditions(asAsync)) {
        Close();
        return false;
    }

    if (popupParams_->ShowLoadingOverlay()) {
        OverlayManager* overlays = Nav::Overlay();
        // An overlay already up covers the loading as well; opening over it would leave that one on screen
        // with nothing to close it.
        if (overlays && !overlays->ActiveView())
            loadingOverlay_ = engine::Ref<ContentBase>(overlays->Open(std::make_shared<OverlayParams>(
                popupParams_->LoadingOverlayContentType(), false, false, false, NavigationType::Stack)));
    }

    const int wait = popupParams_->WaitTimeInSeconds();
    // With a wait of 30 the popup closes at the first check later than 30 seconds from now. This
    // has to be set before the timer starts, because the timer reads it.
    toBeClosedAt_ = wait == -1
                        ? engine::DateTime::MaxValue()
                        : engine::Time::UtcNow() + engine::TimeSpan::FromSeconds(static_cast<double>(wait));
    InitiateAsyncOperations();
    return true;
}

void AsyncPopupView::InitiateAsyncOperations() {
    engine::Routine timer = WaitTimer();
    // The key is taken while the routine is still held here, before the move, and kept so that the
    // loading can be stopped later.
    waitTimerKey_ = CoroutineController::GenerateKey(timer);
    CoroutineController::StartCoroutine(std::move(timer), false);

    engine::Routine content = InitializeContent();
    contentInitializationKey_ = CoroutineController::GenerateKey(content);
    CoroutineController::StartCoroutine(std::move(content), false,
                                        [self = engine::Ref<AsyncPopupView>(this)](bool isStopped) {
                                            // A stopped routine does not count as ready content,
                                            // and the Ref is tested because the view may be gone
                                            // by then.
                                            if (!isStopped && self) self->OnContentReady();
                                        });
}

engine::Routine AsyncPopupView::WaitTimer() {
    // The Ref is passed as an argument because a coroutine keeps its parameters in its frame,
    // while the implicit this stays a bare pointer. Each round can then notice that the view is
    // gone.
    return WaitTimer(engine::Ref<AsyncPopupView>(this));
}

engine::Routine AsyncPopupView::WaitTimer(engine::Ref<AsyncPopupView> self) {
    for (;;) {
        if (!self) co_return;
        if (engine::Time::UtcNow() > self->toBeClosedAt_) {
            // This also stops the running timer through its own key, so the routine returns
            // without touching the view again.
            self->ClosePopup();
            co_return;
        }
        co_await engine::WaitForSecondsRealtime(kDeadlineCheckSeconds);
    }
}

engine::Routine AsyncPopupView::InitializeContent() {
    co_await engine::NextFrame();
}

bool AsyncPopupView::CheckRequiredConditions(const std::shared_ptr<AsyncPopupParams>& /*params*/) {
    return true;
}

ContentBase* AsyncPopupView::OwnLoadingOverlay() const {
    ContentBase* own = loadingOverlay_.Get();
    OverlayManager* overlays = Nav::Overlay();
    return own && overlays && overlays->ActiveView() == own ? own : nullptr;
}

void AsyncPopupView::OnContentReady() {
    if (!waitTimerKey_.empty()) CoroutineController::StopCoroutine(waitTimerKey_);
    // Both keys are free now and may soon belong to another popup's loading.
    waitTimerKey_.clear();
    contentInitializationKey_.clear();
    contentInitialized_ = true;
    // Only the overlay this opening showed is closed and waited for: another one's Closed would never
    // match and the popup would never show.
    if (popupParams_->ShowLoadingOverlay() && OwnLoadingOverlay()) {
        OverlayManager* overlays = Nav::Overlay();
        // Subscribed before the close, so that a Closed raised during that call is not missed.
        overlays->Closed.Subscribe(this, &AsyncPopupView::OnLoadingPopupClosed);
        overlays->Close();
        return;
    }
    OnLoadingPopupClosed(popupParams_->LoadingOverlayContentType());
}

void AsyncPopupView::OnLoadingPopupClosed(const std::string& contentType) {
    if (!popupParams_ || contentType != popupParams_->LoadingOverlayContentType()) return;
    if (OverlayManager* overlays = Nav::Overlay())
        overlays->Closed.Unsubscribe(this, &AsyncPopupView::OnLoadingPopupClosed);
    loadingOverlay_.Reset();
    // ClosePopup clears this flag, so a popup closed while its overlay was still closing is not
    // opened afterwards.
    if (!contentInitialized_) return;
    Open(std::shared_ptr<ZantraNavigation::PopupParams>(popupParams_));
    SetCloseButtonVisibility(false);
    OpeningAnimation();
}

void AsyncPopupView::StopAsyncOperations() {
    if (!contentInitializationKey_.empty()) CoroutineController::StopCoroutine(contentInitializationKey_);
    if (!waitTimerKey_.empty()) CoroutineController::StopCoroutine(waitTimerKey_);
    contentInitializationKey_.clear();
    waitTimerKey_.clear();
}

void AsyncPopupView::AbandonLoading() {
    if (contentInitialized_) return;
    StopAsyncOperations();
    // Only the overlay this opening showed: another one belongs to someone else.
    if (OwnLoadingOverlay())
        if (OverlayManager* overlays = Nav::Overlay()) overlays->Close();
    loadingOverlay_.Reset();
}

// The flag is cleared last because AbandonLoading reads it: cleared earlier, ready content would
// be taken for a loading still in progress.
void AsyncPopupView::ClosePopup() {
    AbandonLoading();
    Close();
    contentInitialized_ = false;
}

void AsyncPopupView::ClosePopupNow() {
    AbandonLoading();
    PopupView::ClosePopupNow();
    contentInitialized_ = false;
}

void AsyncPopupView::CloseButtonClicked() {
    if (popupOpened_) PopupView::CloseButtonClicked();
}

void AsyncPopupView::OnOpened() {
    PopupView::OnOpened();
    popupOpened_ = true;
}

void AsyncPopupView::OnDestroy() {
    // Once the content is ready both keys are already cleared, so only an unfinished loading has
    // routines to stop.
    if (!contentInitialized_) StopAsyncOperations();
}

}  // namespace ZantraNavigation
