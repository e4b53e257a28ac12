#pragma once

#include <string>
#include <vector>

#include "ads/controller/ZanAdController.h"

namespace testsupport::game {

// The advert facade with its rewarded requests recorded instead of sent; tests raise the outcomes.
class RecordingAdController : public ZantraAds::ZanAdController {
  public:
    std::vector<std::string> RewardedReasons;

    void InitializeAds() override {}
    void StartBanner() override {}
    void StartRewarded(const std::string& reason, const Parameters& /*parameters*/ = Parameters()) override {
        RewardedReasons.push_back(reason);
    }
};

}  // namespace testsupport::game
