#pragma once

#include "foundation/navigation/OverlayView.h"

namespace ZantraAds {

// Tells the player that no rewarded video came. Opens and closes as any overlay.
class AdsNotReadyOverlay : public ZantraNavigation::OverlayView {};

}  // namespace ZantraAds
