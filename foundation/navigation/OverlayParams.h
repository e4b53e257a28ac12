#pragma once

#include <string>

#include "foundation/navigation/CommonContentTypes.h"
#include "foundation/navigation/ContentParams.h"
#include "foundation/navigation/NavigationType.h"

namespace ZantraNavigation {

// The parameters of an overlay opening.
class OverlayParams : public ContentParams {
  public:
    explicit OverlayParams(
        std::string contentType, bool ignoreCloseButton = false, bool showBackgroundImage = true,
        bool animationEnabled = true,
        ZantraNavigation::NavigationType navigationType = ZantraNavigation::NavigationType::Stack)
        : ContentParams(std::move(contentType)),
          navigationType_(navigationType),
          ignoreCloseButton_(ignoreCloseButton),
          showBackgroundImage_(showBackgroundImage),
          animationEnabled_(animationEnabled) {}

    // Registration may turn it to Stack, on the caller's object.
    ZantraNavigation::NavigationType NavigationType() const { return navigationType_; }
    void SetNavigationType(ZantraNavigation::NavigationType type) { navigationType_ = type; }
    // Carried for the overlay views; the framework reads neither.
    bool IgnoreCloseButton() const { return ignoreCloseButton_; }
    void SetIgnoreCloseButton(bool ignore) { ignoreCloseButton_ = ignore; }
    bool ShowBackgroundImage() const { return showBackgroundImage_; }
    void SetShowBackgroundImage(bool show) { showBackgroundImage_ = show; }
    // Whether the view scales in and out.
    bool AnimationEnabled() const { return animationEnabled_; }
    void SetAnimationEnabled(bool enabled) { animationEnabled_ = enabled; }

  private:
    ZantraNavigation::NavigationType navigationType_;
    bool ignoreCloseButton_;
    bool showBackgroundImage_;
    bool animationEnabled_;
};

// The loading overlay's parameters.
class LoadingOverlayParams : public OverlayParams {
  public:
    explicit LoadingOverlayParams(bool animationEnabled = true)
        : OverlayParams(CommonContentTypes::LoadingOverlay, false, true, animationEnabled,
                        ZantraNavigation::NavigationType::Stack) {}
};

}  // namespace ZantraNavigation
