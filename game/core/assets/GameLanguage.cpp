/*
 * Keeps the current country, the localisation package's language code and the stored language
 * index in step. SetupNationality picks a code at start-up, applies it, then searches the country
 * table for that code to set country and index. SetNationality goes from country to code, and
 * GetNationality from code to country.
 */
#include "game/core/assets/GameLanguage.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/text/Culture.h"
#include "game/core/assets/LanguageController.h"
#include "game/core/player/PlayerData.h"
#include "platform/localisation/Localisation.h"

namespace game {

namespace {
constexpr const char* kEnglish = "English";

void LogWarning(const std::string& message) {
    engine::Log::Warning("[GameController] " + message);
}
}  // namespace

Nationality GameLanguage::GetNationality() {
    // This initial value also serves when there is no LanguageController and the lookup is
    // skipped.
    Nationality nationality = Nationality::Brazil;
    if (LanguageController* languages = LanguageController::Instance())
        languages->GetNationalityByCode(platform::Localisation::Get().CurrentLanguageCode(), nationality);
    _nationality = nationality;
    return _nationality;
}

void GameLanguage::SetNationality(Nationality nationality) {
    // The country is kept even if no code is found below. The stored index is not written here;
    // that is left to SetSelectedLanguageIndex.
    _nationality = nationality;
    LanguageController* languages = LanguageController::Instance();
    std::string code;
    if (!languages || !languages->CountryCodes().TryGetValue(nationality, code)) {
        LogWarning("No language code for the country " + std::to_string(static_cast<int>(nationality)));
        return;
    }
    platform::Localisation::Get().SetCurrentLanguageCode(code);
}

void GameLanguage::SetupNationality(bool localizationEnabled) {
    platform::Localisation& localisation = platform::Localisation::Get();
    if (!localizationEnabled) {
        localisation.SetCurrentLanguage(kEnglish);
        return;
    }

    LanguageController* languages = LanguageController::Instance();
    std::string code;
    if (PlayerData::Instance().DeviceLanguageTaken() != 0) {
        const int index = PlayerData::Instance().CurrentSelectedLanguageIndex();
        Nationality stored{};
        if (!_nationalityIndexMap.TryGetValue(index, stored))
            LogWarning("The stored language index " + std::to_string(index) + " has no country");
        else if (languages)
            languages->CountryCodes().TryGetValue(stored, code);
    } else {
        const std::string deviceLanguage = localisation.DeviceLanguage();
        code = localisation.GetLanguageCode(deviceLanguage);
        // Once this is set, later starts take the branch above and use the stored index instead of
        // the device language.
        PlayerData::Instance().SetDeviceLanguageTaken(1);
        // A device language the package lacks replaces the code just fetched with the English one.
        // For Arabic and Thai the invariant culture is set, so that number and date formatting
        // does not follow the device's regional rules.
        if (!localisation.HasLanguage(deviceLanguage))
            code = localisation.GetLanguageCode(kEnglish);
        else if (code == "ar" || code == "th")
            engine::Culture::SetCurrent(engine::Culture::Invariant());
    }

    localisation.SetCurrentLanguageCode(code);

    if (!languages) return;
    for (const auto& [country, countryCode] : languages->CountryCodes()) {
        // Empty codes are skipped, so a country without a code cannot match an empty choice. If
        // two countries share a code, the first in table order wins.
        if (!countryCode.empty() && countryCode == code) {
            SetSelectedLanguageIndex(country);
            break;
        }
    }
}

void GameLanguage::SetSelectedLanguageIndex(Nationality nationality) {
    bool found = false;
    for (const auto& [index, country] : _nationalityIndexMap) {
        if (country == nationality) {
            PlayerData::Instance().SetCurrentSelectedLanguageIndex(index);
            found = true;
            break;
        }
    }
    // With no index found, the stored one stays as it was, while the country still changes.
    if (!found)
        LogWarning("No language index for the country " + std::to_string(static_cast<int>(nationality)));
    _nationality = nationality;
}

}  // namespace game
