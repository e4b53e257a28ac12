/*
 * Wires the settings buttons to their handlers on opening and unwires them on closing. The
 * vibration handlers write the flag to the vibration controller and then redraw both buttons from
 * what the controller reports, so the popup keeps no copy that could drift. Button references may
 * be empty, and the helpers step over a missing one. With localisation off, an extra step after
 * the base opening rearranges the layout around the privacy button.
 */
#include "game/screens/screens/SettingsPopup.h"

#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "foundation/device/ZanVibrationController.h"
#include "foundation/navigation/Nav.h"
#include "foundation/navigation/PopupManager.h"
#include "game/core/assets/GameContentTypes.h"
#include "game/core/assets/ProfileController.h"
#include "game/core/config/GameConfig.h"

namespace game {

namespace {

// The privacy button's look when it stands alone, without the languages button beside it.
constexpr float kAlonePrivacyWidth = 191.1f;
constexpr float kAlonePrivacyHeight = 71.3f;
constexpr float kAlonePrivacyFontSize = 20.0f;
constexpr float kAloneButtonSpacing = 45.0f;

void Listen(engine::Button* button, SettingsPopup* popup, void (SettingsPopup::*handler)()) {
    if (button) button->OnClick().AddListener(popup, handler);
}

void ShowButton(engine::Button* button, bool show) {
    if (button) button->Object().SetActive(show);
}

}  // namespace

bool SettingsPopup::OpenPopup(std::shared_ptr<ZantraNavigation::PopupParams> params) {
    // An opening after a close without this popup's own Close (the manager's immediate close) must not
    // leave a second handler on a button.
    RemoveButtonListeners();
    Listen(_btnVibrationOn.Get(), this, &SettingsPopup::VibrationOff);
    Listen(_btnVibrationOff.Get(), this, &SettingsPopup::VibrationOn);
    Listen(_btnPrivacy.Get(), this, &SettingsPopup::OnPolicyButtonClicked);
    Listen(_btnLanguages.Get(), this, &SettingsPopup::OnLanguagesButtonClicked);
    RefreshVibrationButtons();

    // The move empties params, so code that needs them has to run before this call.
    ZantraNavigation::PopupView::OpenPopup(std::move(params));

    // The change is one way: nothing in this class shows the languages button again or restores
    // the former sizes.
    if (!GameConfig::Instance().LocalizationEnabled.Value()) PlacePrivacyButtonAlone();
    return true;
}

// The handlers go first, so a press that arrives while the base class is closing no longer reaches
// them.
void SettingsPopup::Close() {
    RemoveButtonListeners();
    ZantraNavigation::PopupView::Close();
}

void SettingsPopup::VibrationOn() {
    ZantraVibration::ZanVibrationController::SetVibrationEnabled(true);
    RefreshVibrationButtons();
}

void SettingsPopup::VibrationOff() {
    ZantraVibration::ZanVibrationController::SetVibrationEnabled(false);
    RefreshVibrationButtons();
}

void SettingsPopup::OnPolicyButtonClicked() {
    ProfileController* profile = ProfileController::Instance();
    if (!profile || profile->PolicyUrl().empty()) {
        engine::Log::Warning("[SettingsPopup] No privacy-policy address is set; nothing is opened.");
        return;
    }
    engine::Application::OpenURL(profile->PolicyUrl());
}

void SettingsPopup::OnLanguagesButtonClicked() {
    // Nothing after this call touches a member, so the request below does not depend on the
    // popup's state once closed.
    Close();
    if (ZantraNavigation::PopupManager* popups = ZantraNavigation::Nav::Popup())
        popups->Register(GameContentTypes::LanguagesPopup, ZantraNavigation::NavigationType::Stack);
}

void SettingsPopup::RemoveButtonListeners() {
    for (engine::Button* button :
         {_btnVibrationOn.Get(), _btnVibrationOff.Get(), _btnPrivacy.Get(), _btnLanguages.Get()}) {
        // This clears the button's whole list, so a listener added by other code is lost too at
        // the next opening or closing.
        if (button) button->OnClick().RemoveAllListeners();
    }
}

// The two buttons get opposite values, so one of them shows at a time.
void SettingsPopup::RefreshVibrationButtons() {
    const bool enabled = ZantraVibration::ZanVibrationController::VibrationEnabled();
    ShowButton(_btnVibrationOn.Get(), enabled);
    ShowButton(_btnVibrationOff.Get(), !enabled);
}

void SettingsPopup::PlacePrivacyButtonAlone() {
    ShowButton(_btnLanguages.Get(), false);
    engine::Button* privacy = _btnPrivacy.Get();
    if (!privacy) return;
    engine::SceneObject& object = privacy->Object();
    if (auto* layout = object.GetComponent<engine::LayoutElement>()) {
        layout->SetPreferredWidth(kAlonePrivacyWidth);
        layout->SetPreferredHeight(kAlonePrivacyHeight);
    }
    if (auto* label = object.GetComponentInChildren<engine::Text>(true)) {
        // Auto sizing left on could replace the fixed size set next.
        label->SetEnableAutoSizing(false);
        label->SetFontSize(kAlonePrivacyFontSize);
    }
    // The spacing belongs to the parent's group and so applies to all the children it lays out.
    if (engine::Transform* holder = object.GetTransform().Parent()) {
        if (auto* group = holder->Object().GetComponent<engine::VerticalLayoutGroup>())
            group->SetSpacing(kAloneButtonSpacing);
    }
}

}  // namespace game
