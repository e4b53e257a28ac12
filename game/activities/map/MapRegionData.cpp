/*
 * Builds a region's header from two translated terms, each with a fallback for a language that
 * lacks it.
 */
#include "game/activities/map/MapRegionData.h"

#include <string>
#include <string_view>
#include <utility>

#include "platform/localisation/Localisation.h"

namespace game {

namespace {

std::string TranslationOr(std::string_view term, std::string fallback) {
    return platform::Localisation::Get().GetTranslation(term).value_or(std::move(fallback));
}

}  // namespace

std::string MapRegionData::HeaderText() const {
    std::string number = TranslationOr("Number{0}", "{0}");
    const std::string id = std::to_string(RegionID);
    // Replaces each placeholder, three characters long, and resumes behind the inserted digits.
    // "No. {0}" becomes "No. 3" for region 3.
    for (std::size_t at = number.find("{0}"); at != std::string::npos;
         at = number.find("{0}", at + id.size()))
        number.replace(at, 3, id);
    return TranslationOr("Region", "Region") + " " + number;
}

}  // namespace game
