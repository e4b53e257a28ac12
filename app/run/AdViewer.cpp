#include "app/run/AdViewer.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/ads/AdMediation.h"

namespace app {

AdViewer::AdViewer(platform::DefaultAdMediation& ads, double watchSeconds)
    : ads_(ads), watchSeconds_(watchSeconds) {}

void AdViewer::AfterFrame(double now) {
    const std::vector<std::string> showing = ads_.ShowingAdUnits();
    std::map<std::string, double> seen;
    for (const std::string& unit : showing) {
        const auto it = since_.find(unit);
        const double since = it == since_.end() ? now : it->second;
        if (now - since < watchSeconds_) {
            seen.emplace(unit, since);
            continue;
        }
        // The reward comes before the close, as the SDK reports a video watched to its end; an interstitial
        // has no reward, and the stand-in refuses it.
        ads_.GrantReward(unit);
        ads_.CloseAd(unit);
    }
    since_ = std::move(seen);
}

}  // namespace app
