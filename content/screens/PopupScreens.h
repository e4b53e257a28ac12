#pragma once

namespace engine {
class Transform;
}

namespace ZantraNavigation {
class PopupManager;
}

namespace game {
class FinishPopup;
class LanguagePopup;
class SettingsPopup;
}  // namespace game

namespace content {

struct PopupScreens {
    game::SettingsPopup* Settings = nullptr;
    game::LanguagePopup* Languages = nullptr;
    game::FinishPopup* Finish = nullptr;
};

// The game's own popups, each with its close button, bound in the popup manager under `root`:
//   "SettingsPopup"   vibration on and off, and under a vertical group the privacy button (with its layout
//                     element and label) and the languages button
//   "LanguagesPopup"  one language button per country, in the order of the stored language index (the
//                     country's own number), with the selection marker
//   "FinishPopup"     its continue button
PopupScreens BuildPopupScreens(ZantraNavigation::PopupManager& popups, engine::Transform& root);

}  // namespace content
