#pragma once

namespace ZantraNavigation {

// Content types that the framework itself and the game's common screens share.
struct CommonContentTypes {
    // The back key's home panel.
    static constexpr const char* MainMenuPanel = "MainMenuPanel";
    static constexpr const char* UpdateRequiredPopup = "UpdateRequiredPopup";
    static constexpr const char* LoadingOverlay = "LoadingOverlay";
    static constexpr const char* NoInternetOverlay = "NoInternetOverlay";
    static constexpr const char* IDFAAuthorizationOverlay = "IDFAAuthorizationOverlay";
};

}  // namespace ZantraNavigation
