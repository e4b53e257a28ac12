#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "foundation/navigation/PopupView.h"

namespace game {

// The settings popup ("SettingsPopup"): vibration on or off, the privacy-policy page and the way to the
// language choice. Its buttons carry its handlers only while it is open.
class SettingsPopup : public ZantraNavigation::PopupView {
  public:
    using ZantraNavigation::PopupView::Open;

    // Scene references. The vibration-on button shows while vibration is on and turns it off; the
    // vibration-off button the other way round.
    engine::Button* BtnVibrationOn() const { return _btnVibrationOn.Get(); }
    void SetBtnVibrationOn(engine::Button* button) { _btnVibrationOn = engine::Ref<engine::Button>(button); }
    engine::Button* BtnVibrationOff() const { return _btnVibrationOff.Get(); }
    void SetBtnVibrationOff(engine::Button* button) {
        _btnVibrationOff = engine::Ref<engine::Button>(button);
    }
    // The privacy button carries a layout element and its label, inside a vertical layout group; with
    // localisation off it takes the languages button's place.
    engine::Button* BtnPrivacy() const { return _btnPrivacy.Get(); }
    void SetBtnPrivacy(engine::Button* button) { _btnPrivacy = engine::Ref<engine::Button>(button); }
    engine::Button* BtnLanguages() const { return _btnLanguages.Get(); }
    void SetBtnLanguages(engine::Button* button) { _btnLanguages = engine::Ref<engine::Button>(button); }

    // The buttons show the stored vibration flag from the opening on, not only after a press.
    bool OpenPopup(std::shared_ptr<ZantraNavigation::PopupParams> params) override;
    void Close() override;

    void VibrationOn();
    void VibrationOff();
    void OnPolicyButtonClicked();
    // Closes this popup, then asks for the language popup.
    void OnLanguagesButtonClicked();

  private:
    void RemoveButtonListeners();
    void RefreshVibrationButtons();
    void PlacePrivacyButtonAlone();

    engine::Ref<engine::Button> _btnVibrationOn;
    engine::Ref<engine::Button> _btnVibrationOff;
    engine::Ref<engine::Button> _btnPrivacy;
    engine::Ref<engine::Button> _btnLanguages;
};

}  // namespace game
