/*
 * Overlays, writes and reads the game settings by walking one table that pairs each JSON member
 * name with a pointer to its field. A row with a text pointer is a text, one with a flag pointer
 * is a flag, and one with neither stands for the minimum client version. ToJson and FromJson visit
 * every row, while CopyFrom takes just the texts from the table and has its own rule for the
 * version and its own list for the flags.
 */
#include "backend/core/ZanGmGameSettings.h"

#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "backend/core/JsonMembers.h"

namespace ZantraGM {
namespace {

using TextField = std::optional<std::string> ZanGmGameSettings::*;
using FlagField = bool ZanGmGameSettings::*;

struct Named {
    const char* name;
    TextField text = nullptr;
    FlagField flag = nullptr;
    bool isMinVersion = false;
};

// Declaration order is the stored order.
const std::array<Named, 17>& Fields() {
    // A new setting needs a row here and a larger array size. A size raised without a row still
    // compiles, but leaves a last row with a null name and no pointers, which the loops would take
    // for the minimum version.
    static const std::array<Named, 17> fields{{
        {"adjustFirstOpenEvent", &ZanGmGameSettings::adjustFirstOpenEvent},
        {"adjustFirstLevelCompletedEvent", &ZanGmGameSettings::adjustFirstLevelCompletedEvent},
        {"adjustInterstitialAttemptEvent", &ZanGmGameSettings::adjustInterstitialAttemptEvent},
        {"adjustInterstitialShowEvent", &ZanGmGameSettings::adjustInterstitialShowEvent},
        {"adjustRewardedShowEvent", &ZanGmGameSettings::adjustRewardedShowEvent},
        {"adjustGiftEvent", &ZanGmGameSettings::adjustGiftEvent},
        {"minClientVersion", nullptr, nullptr, true},
        {"appStoreId", &ZanGmGameSettings::appStoreId},
        {"trackProgress", nullptr, &ZanGmGameSettings::trackProgress},
        {"pushEnabled", nullptr, &ZanGmGameSettings::pushEnabled},
        {"liveTuneEnabled", nullptr, &ZanGmGameSettings::liveTuneEnabled},
        {"leaderboardEnabled", nullptr, &ZanGmGameSettings::leaderboardEnabled},
        {"legacyMarketingEnabled", nullptr, &ZanGmGameSettings::legacyMarketingEnabled},
        {"remotePlayerDataEnabled", nullptr, &ZanGmGameSettings::remotePlayerDataEnabled},
        {"supportLink", &ZanGmGameSettings::supportLink},
        {"assetBundleBaseUrl", &ZanGmGameSettings::assetBundleBaseUrl},
        {"PersistentProgressEnabled", nullptr, &ZanGmGameSettings::PersistentProgressEnabled},
    }};
    return fields;
}

// The server's flags always win; PersistentProgressEnabled is a local setting and is left alone.
constexpr std::array<FlagField, 6> kServerFlags{
    &ZanGmGameSettings::trackProgress,          &ZanGmGameSettings::pushEnabled,
    &ZanGmGameSettings::liveTuneEnabled,        &ZanGmGameSettings::leaderboardEnabled,
    &ZanGmGameSettings::legacyMarketingEnabled, &ZanGmGameSettings::remotePlayerDataEnabled,
};

}  // namespace

// The store id is set even when the argument is "", so it counts as present in CopyFrom; the other
// texts stay none and the minimum version stays 0. Three flags follow in a row, so a swapped pair
// of arguments compiles silently.
ZanGmGameSettings::ZanGmGameSettings(std::string appStoreId_, bool legacyMarketingEnabled_,
                                     bool persistentProgressEnabled_, bool remotePlayerDataEnabled_)
    : appStoreId(std::move(appStoreId_)),
      legacyMarketingEnabled(legacyMarketingEnabled_),
      remotePlayerDataEnabled(remotePlayerDataEnabled_),
      PersistentProgressEnabled(persistentProgressEnabled_) {}

void ZanGmGameSettings::CopyFrom(const ZanGmGameSettings& gameSettings) {
    for (const auto& field : Fields()) {
        // Tests whether a text is present, not whether it has characters: over a local "123", none
        // keeps "123" but "" replaces it.
        if (field.text && gameSettings.*field.text) this->*field.text = gameSettings.*field.text;
    }
    // Lets through anything larger in size than the smallest positive float, so 1.5 replaces the
    // current minimum while 0 keeps it. A NaN fails the comparison and is ignored too; a negative
    // value is copied.
    if (std::fabs(gameSettings.minClientVersion) > std::numeric_limits<float>::denorm_min()) {
        minClientVersion = gameSettings.minClientVersion;
    }
    for (const auto flag : kServerFlags) this->*flag = gameSettings.*flag;
}

std::string ZanGmGameSettings::ToJson() const {
    engine::Json j = engine::Json::object();
    for (const auto& field : Fields()) {
        if (field.text) {
            // Once written, none and an empty text look the same.
            j[field.name] = (this->*field.text).value_or("");
        } else if (field.flag) {
            j[field.name] = this->*field.flag;
        } else {
            j[field.name] = engine::JsonForm<float>::Write(minClientVersion);
        }
    }
    return j.dump();
}

ZanGmGameSettings ZanGmGameSettings::FromJson(std::string_view text) {
    const auto j = JsonMembers::ParseObject(text, "game settings");
    // Filled as a local record, so an exception from a bad member leaves the caller with no
    // half-read settings.
    ZanGmGameSettings settings;
    for (const auto& field : Fields()) {
        if (field.text) {
            JsonMembers::ReadText(j, field.name, settings.*field.text);
        } else if (field.flag) {
            JsonMembers::ReadValue(j, field.name, settings.*field.flag);
        } else {
            JsonMembers::ReadValue(j, field.name, settings.minClientVersion);
        }
    }
    return settings;
}

}  // namespace ZantraGM
