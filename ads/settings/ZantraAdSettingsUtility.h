#pragma once

#include <memory>
#include <stdexcept>
#include <string_view>

#include "ads/settings/ZantraAdSettings.h"

namespace ZantraAds {

class ZantraAdSettingsUtility {
  public:
    // The resource name the settings asset is shipped under.
    static constexpr std::string_view Path = "ZantraAdSettings";

    // The shipped settings asset; throws std::runtime_error "ZantraAdSettings can not be found" when the
    // application has none.
    static std::shared_ptr<ZantraAdSettings> GetSettings();
};

}  // namespace ZantraAds
