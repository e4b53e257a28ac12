#pragma once

#include <string>

#include "foundation/helpers/SingletonBehaviour.h"

namespace game {

// The player's profile links: the privacy-policy page that the settings popup opens.
class ProfileController : public ZantraUtils::SingletonBehaviour<ProfileController> {
  public:
    const std::string& PolicyUrl() const { return _policyUrl; }
    void SetPolicyUrl(std::string url) { _policyUrl = std::move(url); }

  protected:
    void OnAwake() override {}

  private:
    std::string _policyUrl;
};

}  // namespace game
