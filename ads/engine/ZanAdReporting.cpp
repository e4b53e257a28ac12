/*
 * Forwards advert events to the backend client's session report through a replaceable receiver.
 * Get and Install work on one shared slot, whose default is the forwarder below. The forwarder
 * keeps no state and asks for the backend's facade afresh on every call, so reports begin to flow
 * as soon as the client exists, with no new Install.
 */
#include "ads/engine/ZanAdReporting.h"

#include <utility>

#include "backend/client/ZanGm.h"
#include "backend/reporting/ZanGmReporting.h"
#include "platform/ServiceSlot.h"

namespace ZantraAds {
namespace {
// The backend client's reporting facade; before the client is built there is no one to tell, and the
// calls are dropped.
class BackendReporting final : public ZanAdReporting {
  public:
    void AdStarted() override {
        if (auto* reporting = ZantraGM::ZanGm::Reporting()) reporting->AdStarted();
    }
    void AdFinished() override {
        if (auto* reporting = ZantraGM::ZanGm::Reporting()) reporting->AdFinished();
    }
    void SaveAdWatched(ZantraUtils::Models::AdFormat adFormat) override {
        if (auto* reporting = ZantraGM::ZanGm::Reporting()) reporting->SaveAdWatched(adFormat);
    }
    // Separate from the format-only overload: neither calls the other here, so a caller that wants
    // both records must make both calls.
    void SaveAdWatched(const ZantraGM::ImpressionData& impressionData) override {
        if (auto* reporting = ZantraGM::ZanGm::Reporting()) reporting->SaveAdWatched(impressionData);
    }
    void UpdateEstimatedAdRevenue(double revenue, ZantraUtils::Models::AdFormat adFormat) override {
        if (auto* reporting = ZantraGM::ZanGm::Reporting())
            reporting->UpdateEstimatedAdRevenue(revenue, adFormat);
    }
};

using Slot = platform::detail::ServiceSlot<ZanAdReporting, BackendReporting>;
}  // namespace

ZanAdReporting& ZanAdReporting::Get() {
    return Slot::Get();
}
void ZanAdReporting::Install(std::shared_ptr<ZanAdReporting> reporting) {
    Slot::Install(std::move(reporting));
}

}  // namespace ZantraAds
