/*
 * Builds async popup parameters from separate values or from existing popup parameters, handing
 * the common part to PopupParams and keeping the deadline and overlay settings here.
 */
#include "foundation/navigation/AsyncPopupParams.h"

namespace ZantraNavigation {

AsyncPopupParams::AsyncPopupParams(std::string contentType, int waitTimeInSeconds, bool showLoadingOverlay,
                                   std::string loadingOverlayContentType,
                                   ZantraNavigation::NavigationType navigationType,
                                   CustomOpeningAnimation /*customOpeningAnimation*/, bool forceShow)
    : PopupParams(std::move(contentType), navigationType, forceShow),
      waitTimeInSeconds_(waitTimeInSeconds),
      showLoadingOverlay_(showLoadingOverlay) {
    // Assigning without the test would replace the default from the member's initialiser with an
    // empty type.
    if (!loadingOverlayContentType.empty()) loadingOverlayContentType_ = std::move(loadingOverlayContentType);
}

// The base is built anew from the getters' values; the callbacks are not among its arguments here,
// so they are set in the body.
AsyncPopupParams::AsyncPopupParams(const PopupParams& popupParams, int waitTimeInSeconds)
    : PopupParams(popupParams.ContentType(), popupParams.NavigationType(), popupParams.ForceShow()),
      waitTimeInSeconds_(waitTimeInSeconds),
      showLoadingOverlay_(true) {
    // The caller's callbacks go along: the popup reports to whoever asked for it.
    SetCloseCallback(popupParams.CloseCallback());
    SetOpenCallback(popupParams.OpenCallback());
}

}  // namespace ZantraNavigation
