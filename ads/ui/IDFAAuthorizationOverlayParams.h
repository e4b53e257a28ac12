#pragma once

#include <string>

#include "foundation/navigation/OverlayParams.h"

namespace ZantraAds {

// The tracking pre-prompt's opening: the flags of the request that asked for it, handed on to the
// authorisation request and the decision report. Always stacked.
class IDFAAuthorizationOverlayParams : public ZantraNavigation::OverlayParams {
  public:
    IDFAAuthorizationOverlayParams(bool openedAtStart, bool isInitial, std::string contentType,
                                   bool ignoreCloseButton, bool showBackgroundImage, bool animationEnabled)
        : OverlayParams(std::move(contentType), ignoreCloseButton, showBackgroundImage, animationEnabled,
                        ZantraNavigation::NavigationType::Stack),
          _openedAtStart(openedAtStart),
          _isInitial(isInitial) {}

    bool OpenedAtStart() const { return _openedAtStart; }
    bool IsInitial() const { return _isInitial; }

  private:
    bool _openedAtStart;
    bool _isInitial;
};

}  // namespace ZantraAds
