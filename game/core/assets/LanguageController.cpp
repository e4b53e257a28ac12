#include "game/core/assets/LanguageController.h"

#include <cctype>

#include "engine/core/Resources.h"

namespace game {

namespace {
// Language codes are ASCII: lower-cased without any culture's rules.
std::string Lower(const std::string& text) {
    std::string out = text;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
}  // namespace

bool LanguageController::GetNationalityByCode(const std::string& languageCode,
                                              Nationality& nationality) const {
    const std::string wanted = Lower(languageCode);
    for (const auto& [country, code] : _countryCodes) {
        if (Lower(code) == wanted) {
            nationality = country;
            return true;
        }
    }
    nationality = Nationality::Brazil;
    return false;
}

void LanguageController::OnEnable() {
    _countryFlags.clear();
    for (const auto& sprite : engine::Resources::LoadAll<engine::Sprite>(FlagsFolder))
        _countryFlags.emplace(sprite->Name, sprite);
}

}  // namespace game
