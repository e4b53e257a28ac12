#pragma once

#include "engine/core/Event.h"

namespace ZantraNavigation {

// A panel view that plays animations of its own implements this to hold waiting popups and overlays back
// until they have finished.
class IPanelAnimationsHandler {
  public:
    virtual ~IPanelAnimationsHandler() = default;
    // Raised when the animations are over; true when they were skipped.
    virtual engine::Event<bool>& AllAnimationsFinished() = 0;
    virtual bool IsAnimationsFinished() const = 0;
};

}  // namespace ZantraNavigation
