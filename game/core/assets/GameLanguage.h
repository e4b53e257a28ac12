#pragma once

#include "foundation/collections/SerializableDictionary.h"
#include "game/core/assets/Nationality.h"

namespace game {

// Language index (as the player statistic stores it) -> country, as the scene sets it.
class NationalityIndexMap
    : public ZantraUtils::SerializableDictionary::SerializableDictionary<int, Nationality> {};

// The game controller's language part: the user-interface language chosen by country at start-up and
// whenever the language popup sets one. It reads the localisation package, the scene's LanguageController
// and the player statistics "SelectedLanguageIndex" and "DeviceLanguageTaken".
class GameLanguage {
  public:
    // The country of the localisation package's current language code (Brazil when none matches); the
    // answer is kept as the current country.
    Nationality GetNationality();
    // Keeps the country and makes its code the localisation package's current language.
    void SetNationality(Nationality nationality);

    // The start-up language choice. With localisation switched off (the remote "localizationEnabled")
    // the language is "English" and nothing else changes.
    void SetupNationality(bool localizationEnabled);
    // The stored language index becomes the first index of the table whose country this is.
    void SetSelectedLanguageIndex(Nationality nationality);

    NationalityIndexMap& NationalityIndexMapTable() { return _nationalityIndexMap; }
    // The country last chosen or read, without asking the localisation package.
    Nationality CurrentNationality() const { return _nationality; }

  private:
    NationalityIndexMap _nationalityIndexMap;
    Nationality _nationality = Nationality::Brazil;
};

}  // namespace game
