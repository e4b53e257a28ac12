#pragma once

#include <string>
#include <vector>

#include "ads/controller/ZanAdController.h"
#include "engine/core/SceneObject.h"

namespace testsupport::ads {

// The advert facade holding every rewarded request: the reasons are kept and no advert ever shows, so a
// test decides the result by raising the rewarded button's AdResulted itself.
class HeldAdController : public ZantraAds::ZanAdController {
  public:
    void StartRewarded(const std::string& reason, const Parameters& = Parameters()) override {
        Reasons.push_back(reason);
    }
    std::vector<std::string> Reasons;

    static HeldAdController& Add() {
        return engine::SceneObject::Create("HeldAds").AddComponent<HeldAdController>();
    }
};

}  // namespace testsupport::ads
