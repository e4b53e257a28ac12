#pragma once

namespace engine {
class Transform;
}

namespace ZantraNavigation {
class OverlayManager;
class PopupManager;
}  // namespace ZantraNavigation

namespace content {

struct AdScreens {
    ZantraNavigation::PopupManager* Popups = nullptr;
    ZantraNavigation::OverlayManager* Overlays = nullptr;
};

// The advert service's screens under a canvas: the popup manager with "UpdateRequiredPopup" (its OK
// button bound), the overlay manager with "LoadingOverlay", "NoInternetOverlay", "AdsNotReadyOverlay",
// "IDFAAuthorizationOverlay" (header, description, glow, Allow and Later) and "ConsentOverlay" (link text
// and OK). Every scene that shows adverts or can ask for an update carries them.
AdScreens BuildAdScreens(engine::Transform& canvas);

}  // namespace content
