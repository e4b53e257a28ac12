#pragma once

#include "backend/identity/IDFAAuthorizationStatus.h"
#include "foundation/log/ZanLog.h"

namespace ZantraAds {

// Initialises the social network's SDK, sets its data-processing options and advertiser-tracking flag,
// and reports the app's activation.
class ZanFacebookController {
  public:
    ZanFacebookController() = delete;

    // Registers Initialize to run once after the first scene has loaded. The application's start-up calls
    // this with the rest of its registrations.
    static void RegisterInitialization();
    static void Initialize();

    // The tracking status handler: removes itself, sets the advertiser-tracking flag from the status and
    // reports the activation.
    static void OnAuthorizationStatusChanged(ZantraGM::IDFAAuthorizationStatus status);

    static const ZantraLog::ZanLog& Log();
};

}  // namespace ZantraAds
