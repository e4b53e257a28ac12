#pragma once

#include <string>

namespace ZantraAds {

// Opens the services' common screens in answer to the backend client: the update-required popup, and the
// tracking pre-prompt, which waits for any overlay already up to close first.
class CommonUiController {
  public:
    CommonUiController() = delete;

    // Has Initialize run before the first scene loads. The application calls it with its content
    // registration, after every process-state reset and before it boots; repeated calls register nothing
    // more.
    static void RegisterInitialization();
    // Subscribes to the backend controller's UpdateRequired and the tracking controller's pre-prompt request
    // (once, however often it is called).
    static void Initialize();

    static void OnUpdateRequired();
    // Keeps the request's flags and opens the pre-prompt now, or once the overlay shown now has closed.
    static void OnIDFACustomUiAuthorizationInitiated(bool openedAtStart, bool isInitial);
    static void OverlayOnClosed(const std::string& contentType);

    // The flags of the last pre-prompt request.
    static bool OpenedAtStart();
    static bool IsInitial();
};

}  // namespace ZantraAds
