#pragma once

#include <memory>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/routine/Routine.h"
#include "foundation/log/ZanLog.h"
#include "foundation/navigation/AsyncPopupParams.h"
#include "foundation/navigation/PopupView.h"

namespace ZantraNavigation {

// A popup whose content must be prepared before it shows. Opened by the popup manager, it stays hidden,
// shows a loading overlay, runs its content routine against a deadline, and only when the content is ready
// closes the loading overlay and plays the usual popup opening. When the deadline passes first it closes
// itself without ever having shown.
class AsyncPopupView : public PopupView {
  public:
    using PopupView::Open;

    // The parameters of the current opening.
    const std::shared_ptr<AsyncPopupParams>& PopupParams() const { return popupParams_; }

    // Starts the loading; false when the conditions fail (the view then closes, unseen).
    bool OpenPopup(std::shared_ptr<ZantraNavigation::PopupParams> params) override;
    // While the content is still loading, also stops the loading and closes the loading overlay.
    void ClosePopup() override;
    // The same for the close without animation, so that no loading outlives the closing.
    void ClosePopupNow() override;
    // Only once the popup has finished opening.
    void CloseButtonClicked() override;
    void OnOpened() override;

    // May this popup open at all? Given the parameters only when they were async popup parameters.
    virtual bool CheckRequiredConditions(const std::shared_ptr<AsyncPopupParams>& params);
    // A routine that ends when the content is ready; the base one waits a frame.
    virtual engine::Routine InitializeContent();

    // Starts the deadline routine and the content routine.
    void InitiateAsyncOperations();
    // Opens the popup once the loading overlay has closed.
    void OnLoadingPopupClosed(const std::string& contentType);

    void OnDestroy() override;

    const ZantraLog::ZanLog& Log() const { return log_; }

    static constexpr float kDeadlineCheckSeconds = 0.1f;

  protected:
    AsyncPopupView() = default;

  private:
    engine::Routine WaitTimer();
    engine::Routine WaitTimer(engine::Ref<AsyncPopupView> self);
    void OnContentReady();
    void StopAsyncOperations();
    // Stops a loading still in progress and closes the loading overlay it showed.
    void AbandonLoading();
    // The loading overlay this opening showed, while it is still the shown overlay.
    ContentBase* OwnLoadingOverlay() const;

    std::string contentInitializationKey_;
    std::string waitTimerKey_;
    std::shared_ptr<AsyncPopupParams> popupParams_;
    bool contentInitialized_ = false;
    bool popupOpened_ = false;
    engine::DateTime toBeClosedAt_ = engine::DateTime::MaxValue();
    engine::Ref<ContentBase> loadingOverlay_;
    ZantraLog::ZanLog log_{"AsyncPopupView", ZantraLog::DebugLevels::Info};
};

}  // namespace ZantraNavigation
