#pragma once

namespace game {

// The content ids under which the screen framework binds the game's screens; each equals its name.
class GameContentTypes {
  public:
    // Panels.
    static constexpr const char* GameOverPanel = "GameOverPanel";
    static constexpr const char* InGamePanel = "InGamePanel";
    static constexpr const char* LoadingPanel = "LoadingPanel";
    static constexpr const char* ProteinPowderPanel = "ProteinPowderPanel";
    // Popups.
    static constexpr const char* SettingsPopup = "SettingsPopup";
    static constexpr const char* LanguagesPopup = "LanguagesPopup";
    static constexpr const char* RandomCoinPopup = "RandomCoinPopup";
    static constexpr const char* FinishPopup = "FinishPopup";
    static constexpr const char* NewInterstitialPopup = "NewInterstitialPopup";
    static constexpr const char* NewInterstitialDaySystemPopup = "NewInterstitialDaySystemPopup";
    // Overlays.
    static constexpr const char* ConsentOverlay = "ConsentOverlay";
};

}  // namespace game
