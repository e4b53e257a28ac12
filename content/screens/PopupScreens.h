#pragma once

#include "content/screens/RewardPopupScreens.h"

namespace engine {
class Button;
class SceneObject;
class Text;
class Transform;
}  // namespace engine

namespace ZantraNavigation {
class PanelManager;
class PopupManager;
}  // namespace ZantraNavigation

namespace game {
class FinishPopup;
class GameOverPanel;
class LanguagePopup;
class ProteinPowderController;
class ProteinPowderPanel;
class SettingsPopup;
}  // namespace game

namespace content {

struct PopupScreens {
    RewardPopups Rewards;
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
//   "RandomCoinPopup" its multiplier gauge (BuildRandomCoinPopup)
//   the reward popups around interstitials (BuildRewardPopups)
PopupScreens BuildPopupScreens(ZantraNavigation::PopupManager& popups, engine::Transform& root);

struct GameOverParts {
    engine::SceneObject* Victory = nullptr;
    engine::SceneObject* Defeat = nullptr;
    engine::Text* ScoreText = nullptr;
    engine::Button* Claim = nullptr;
    engine::Button* Retry = nullptr;
    int IconCount = 0;
};

// The level-end panel's insides, under the panel that the panel manager binds: the victory and defeat
// frames, the score text, the claim and retry buttons bound to their handlers, and the energy icons that
// fly to the energy counter's corner.
GameOverParts DressGameOverPanel(game::GameOverPanel& panel);

// The protein-powder break ("ProteinPowderPanel") with its two start buttons, bound in the panel manager
// under `root`.
game::ProteinPowderPanel& AddProteinPowderPanel(ZantraNavigation::PanelManager& panels,
                                                engine::Transform& root);

// The break with its pacing: the panel, the close-up camera (hidden until a break) and the controller that
// paces the interstitials.
game::ProteinPowderController& AddProteinPowderBreak(ZantraNavigation::PanelManager& panels,
                                                     engine::Transform& root);

}  // namespace content
