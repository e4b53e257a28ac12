#pragma once

#include "foundation/navigation/OverlayView.h"

namespace ZantraAds {

// Covers the screen while a rewarded video is still loading. Opens and closes as any overlay.
class LoadingOverlay : public ZantraNavigation::OverlayView {};

}  // namespace ZantraAds
