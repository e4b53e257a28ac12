#pragma once

#include <functional>
#include <string>

#include "engine/core/SceneObject.h"
#include "foundation/navigation/CommonContentTypes.h"
#include "foundation/navigation/PopupParams.h"

namespace ZantraNavigation {

// The parameters of an async popup: the deadline for its content and the loading overlay to show meanwhile.
class AsyncPopupParams : public PopupParams {
  public:
    // A custom opening animation: the view's object and the action to run when it is done.
    using CustomOpeningAnimation = std::function<void(engine::SceneObject&, std::function<void()>)>;

    // An empty overlay content type keeps "LoadingOverlay"; the custom animation is accepted and not kept.
    explicit AsyncPopupParams(
        std::string contentType, int waitTimeInSeconds = -1, bool showLoadingOverlay = true,
        std::string loadingOverlayContentType = {},
        ZantraNavigation::NavigationType navigationType = ZantraNavigation::NavigationType::Queue,
        CustomOpeningAnimation customOpeningAnimation = {}, bool forceShow = false);
    // From plain popup parameters: their content type, navigation type, force-show flag and callbacks, with
    // the loading overlay on. The sorting order is not copied (the manager stamps it anyway).
    explicit AsyncPopupParams(const PopupParams& popupParams, int waitTimeInSeconds = -1);

    // Seconds from the opening; -1 is no deadline.
    int WaitTimeInSeconds() const { return waitTimeInSeconds_; }
    void SetWaitTimeInSeconds(int seconds) { waitTimeInSeconds_ = seconds; }
    bool ShowLoadingOverlay() const { return showLoadingOverlay_; }
    void SetShowLoadingOverlay(bool show) { showLoadingOverlay_ = show; }
    const std::string& LoadingOverlayContentType() const { return loadingOverlayContentType_; }
    void SetLoadingOverlayContentType(std::string contentType) {
        loadingOverlayContentType_ = std::move(contentType);
    }

  private:
    int waitTimeInSeconds_;
    bool showLoadingOverlay_;
    std::string loadingOverlayContentType_ = CommonContentTypes::LoadingOverlay;
};

}  // namespace ZantraNavigation
