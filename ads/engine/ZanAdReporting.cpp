#include "ads/engine/ZanAdReporting.h"

#include <utility>

#include "platform/ServiceSlot.h"

namespace ZantraAds {
namespace {
// Drops everything: the backend's reporting facade is not reachable from here yet.
class DroppingReporting final : public ZanAdReporting {
public:
    void AdStarted() override {}
    void AdFinished() override {}
    void SaveAdWatched(ZantraUtils::Models::AdFormat) override {}
    void SaveAdWatched(const ZantraGM::ImpressionData&) override {}
    void UpdateEstimatedAdRevenue(double, ZantraUtils::Models::AdFormat) override {}
};

using Slot = platform::detail::ServiceSlot<ZanAdReporting, DroppingReporting>;
}  // namespace

ZanAdReporting& ZanAdReporting::Get() { return Slot::Get(); }
void ZanAdReporting::Install(std::shared_ptr<ZanAdReporting> reporting) { Slot::Install(std::move(reporting)); }

}  // namespace ZantraAds
