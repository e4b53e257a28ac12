/*
 * Finds the country for a language code in the scene's table and keeps the flag sprites by name.
 */
#include "game/core/assets/LanguageController.h"

#include "engine/core/Resources.h"
#include "engine/text/Ascii.h"

namespace game {

bool LanguageController::GetNationalityByCode(const std::string& languageCode,
                                              Nationality& nationality) const {
    // Language codes are ASCII: compared without any culture's rules.
    for (const auto& [country, code] : _countryCodes) {
        // "PT" matches "pt", and the first matching country wins.
        if (engine::Ascii::EqualsIgnoringCase(code, languageCode)) {
            nationality = country;
            return true;
        }
    }
    // A failed search overwrites whatever the caller had put in nationality.
    nationality = Nationality::Brazil;
    return false;
}

void LanguageController::OnEnable() {
    // Cleared first so that enabling again rebuilds the table without old entries.
    _countryFlags.clear();
    for (const auto& sprite : engine::Resources::LoadAll<engine::Sprite>(FlagsFolder))
        _countryFlags.emplace(sprite->Name, sprite);
}

}  // namespace game
