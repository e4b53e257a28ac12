#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "foundation/navigation/PopupView.h"

namespace ZantraAds {

// Shown when the backend requires a newer client: its OK button leads to the game's store page. The game
// stays where it is behind the popup.
class UpdateRequiredPopup : public ZantraNavigation::PopupView {
  public:
    // Scene reference; the scene binds its click to OnOkButtonClicked.
    engine::Button* OkButton() const { return _okButton.Get(); }
    void SetOkButton(engine::Button* button) { _okButton = engine::Ref<engine::Button>(button); }

    void OnOkButtonClicked();

  private:
    engine::Ref<engine::Button> _okButton;
};

}  // namespace ZantraAds
