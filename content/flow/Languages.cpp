/*
 * One table of countries, language codes and language names feeds three consumers: the
 * localisation package takes names with codes, the code list takes the codes, and the scene's
 * tables map country to code and index to country. They all walk the same rows in the same order,
 * so a row's position is its language index, from 0 for Brazil to 19 for UnitedStates.
 */
#include "content/flow/Languages.h"

#include "game/core/assets/LanguageController.h"
#include "game/core/assets/Nationality.h"
#include "game/core/flow/GameController.h"
#include "platform/localisation/Localisation.h"

namespace content {

namespace {

// Inserting, removing or moving a row shifts the index of the rows after it, so an index stored
// earlier would then mean another country. New rows belong at the end.
struct LanguageRow {
    game::Nationality Country;
    const char* Code;
    const char* Language;
};

// In the order of the stored language index.
constexpr LanguageRow kLanguages[] = {
    {game::Nationality::Brazil, "pt-BR", "Portuguese (Brazil)"},
    {game::Nationality::China, "zh", "Chinese"},
    {game::Nationality::Finland, "fi", "Finnish"},
    {game::Nationality::France, "fr", "French"},
    {game::Nationality::Germany, "de", "German"},
    {game::Nationality::Israel, "he", "Hebrew"},
    {game::Nationality::Italy, "it", "Italian"},
    {game::Nationality::Japan, "ja", "Japanese"},
    {game::Nationality::Mexico, "es-MX", "Spanish (Mexico)"},
    {game::Nationality::Netherlands, "nl", "Dutch"},
    {game::Nationality::Poland, "pl", "Polish"},
    {game::Nationality::Portugal, "pt", "Portuguese"},
    {game::Nationality::Russia, "ru", "Russian"},
    {game::Nationality::SaudiArabia, "ar", "Arabic"},
    {game::Nationality::SouthKorea, "ko", "Korean"},
    {game::Nationality::Spain, "es", "Spanish"},
    {game::Nationality::Thailand, "th", "Thai"},
    {game::Nationality::Turkey, "tr", "Turkish"},
    {game::Nationality::UnitedKingdom, "en", "English"},
    {game::Nationality::UnitedStates, "en-US", "English (United States)"},
};

}  // namespace

void RegisterLanguages() {
    auto& localisation = platform::DefaultLocalisation::Instance();
    for (const LanguageRow& row : kLanguages) localisation.AddLanguage(row.Language, row.Code);
}

std::vector<std::string> LanguageCodes() {
    std::vector<std::string> codes;
    for (const LanguageRow& row : kLanguages) codes.emplace_back(row.Code);
    return codes;
}

void FillLanguageTables(game::LanguageController& languages, game::GameController& game) {
    int index = 0;
    for (const LanguageRow& row : kLanguages) {
        languages.CountryCodes().Add(row.Country, row.Code);
        // The index counts rows from 0 and must rise once per row to agree with LanguageCodes:
        // index 8 gives Mexico here and "es-MX" there.
        game.NationalityIndexMapTable().Add(index++, row.Country);
    }
}

}  // namespace content
