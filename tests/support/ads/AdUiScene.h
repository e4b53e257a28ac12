#pragma once

#include <functional>
#include <map>
#include <string>

#include "ads/ui/AdsNotReadyOverlay.h"
#include "ads/ui/ConsentOverlay.h"
#include "ads/ui/IDFAAuthorizationOverlay.h"
#include "ads/ui/LoadingOverlay.h"
#include "ads/ui/NoInternetOverlay.h"
#include "ads/ui/UpdateRequiredPopup.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/navigation/ContentBase.h"
#include "foundation/navigation/Nav.h"
#include "foundation/navigation/OverlayManager.h"
#include "foundation/navigation/OverlayView.h"
#include "foundation/navigation/PopupManager.h"

namespace testsupport::ads {

// An overlay of the game's that the advert screens have to give way to.
class OtherOverlay : public ZantraNavigation::OverlayView {};

// The interface scene of the advert screens, as the game's scenes bind them:
//   popups    "UpdateRequiredPopup" (its OK button bound to OnOkButtonClicked)
//   overlays  "LoadingOverlay", "NoInternetOverlay", "AdsNotReadyOverlay", "IDFAAuthorizationOverlay"
//             (header and description texts, a glow image of colour (0.2, 0.8, 0.4, 1), Allow and Later
//             buttons), "ConsentOverlay" (the link text and an OK button), "OtherOverlay"
// The consent overlay's link text is 36 px, laid out from its upper-left corner at screen point (100, 1000),
// 800 x 72 px; its text is LinkTextContent (links "https://example.com/privacy" over characters 9 to 22 and
// "https://example.com/terms" over 28 to 32).
struct AdUiScene {
    static constexpr const char* LinkTextContent =
        "Read our <link=\"https://example.com/privacy\">Privacy Policy</link> and "
        "<link=\"https://example.com/terms\">Terms</link>.";

    ZantraNavigation::PopupManager* Popups = nullptr;
    ZantraNavigation::OverlayManager* Overlays = nullptr;
    ZantraNavigation::Nav* Navigation = nullptr;

    ZantraAds::UpdateRequiredPopup* UpdateRequired = nullptr;
    ZantraAds::LoadingOverlay* Loading = nullptr;
    ZantraAds::NoInternetOverlay* NoInternet = nullptr;
    ZantraAds::AdsNotReadyOverlay* AdsNotReady = nullptr;
    ZantraAds::IDFAAuthorizationOverlay* PrePrompt = nullptr;
    ZantraAds::ConsentOverlay* Consent = nullptr;
    OtherOverlay* Other = nullptr;

    engine::Button* UpdateOkButton = nullptr;
    engine::Text* PrePromptHeader = nullptr;
    engine::Text* PrePromptDescription = nullptr;
    engine::Image* PrePromptGlow = nullptr;
    engine::Button* AllowButton = nullptr;
    engine::Button* LaterButton = nullptr;
    engine::Text* ConsentLinkText = nullptr;
    engine::Button* ConsentOkButton = nullptr;

    // The screen point over the middle of the consent text's character at (line, column).
    static engine::Vector2 ConsentCharacterPoint(int line, int column);
    // The content type of the overlay shown now, or "" when none is.
    std::string ActiveOverlay() const;
};

// Builds and loads the scene (named "AdUiTestScene"). `configure` runs last in the builder, before
// anything wakes.
AdUiScene& LoadAdUiScene(const std::function<void(AdUiScene&)>& configure = {});

// Records the opening and closing of overlays and popups: "overlay.Opened(<type>)", "popup.Closed(<type>)".
class AdUiTrace {
  public:
    explicit AdUiTrace(AdUiScene& scene);
    const std::vector<std::string>& Lines() const { return lines_; }
    void Clear() { lines_.clear(); }

  private:
    std::vector<std::string> lines_;
};

}  // namespace testsupport::ads
