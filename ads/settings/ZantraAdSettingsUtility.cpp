/*
 * Loads the advert settings by resource name and turns a missing asset into an exception, so
 * callers never receive null.
 */
#include "ads/settings/ZantraAdSettingsUtility.h"

#include "engine/core/Resources.h"

namespace ZantraAds {

std::shared_ptr<ZantraAdSettings> ZantraAdSettingsUtility::GetSettings() {
    auto settings = engine::Resources::Load<ZantraAdSettings>(Path);
    if (!settings) throw std::runtime_error("ZantraAdSettings can not be found");
    return settings;
}

}  // namespace ZantraAds
