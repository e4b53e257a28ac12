#pragma once

#include <memory>

#include "backend/core/ImpressionData.h"
#include "foundation/device/AdFormat.h"

namespace ZantraAds {

// What the advert service tells the backend's session report: full-screen adverts starting and ending
// (the session clock pauses meanwhile), watches, paid impressions and revenue estimates.
//
// By default the calls go to the backend client's reporting facade (ZanGm::Reporting()), and are dropped
// while the client is not built; tests install a recorder in its place.
class ZanAdReporting {
  public:
    virtual ~ZanAdReporting() = default;

    virtual void AdStarted() = 0;
    virtual void AdFinished() = 0;
    virtual void SaveAdWatched(ZantraUtils::Models::AdFormat adFormat) = 0;
    virtual void SaveAdWatched(const ZantraGM::ImpressionData& impressionData) = 0;
    virtual void UpdateEstimatedAdRevenue(double revenue, ZantraUtils::Models::AdFormat adFormat) = 0;

    // The installed receiver, else the default one.
    static ZanAdReporting& Get();
    // nullptr brings the default back. Gone at a process-state reset.
    static void Install(std::shared_ptr<ZanAdReporting> reporting);
};

}  // namespace ZantraAds
