#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/navigation/OverlayView.h"

namespace ZantraAds {

// Asks the player for advertising consent. OK gives it (and lets the advert engine start); the links of
// the text (privacy policy, terms) open in the browser.
class ConsentOverlay : public ZantraNavigation::OverlayView, public engine::PointerClickHandler {
  public:
    // Scene reference: a rich text whose <link="url"> tags carry the addresses.
    engine::Text* LinkText() const { return _linkText.Get(); }
    void SetLinkText(engine::Text* text) { _linkText = engine::Ref<engine::Text>(text); }

    // Bound in the scene to the OK button.
    void OnOkButtonClicked();
    // A click on the overlay: opens the link under the pointer, if there is one.
    void OnPointerClick(const engine::PointerEventData& data) override;

  private:
    engine::Ref<engine::Text> _linkText;
};

}  // namespace ZantraAds
