#pragma once

#include <map>
#include <string>

#include "engine/ui/Graphic.h"
#include "foundation/collections/SerializableDictionary.h"
#include "foundation/helpers/SingletonBehaviour.h"
#include "game/core/assets/Nationality.h"

namespace game {

// Country -> language code, as the scene sets it; walked in its stored order.
class CountryCodeDictionary
    : public ZantraUtils::SerializableDictionary::SerializableDictionary<Nationality, std::string> {};

// The scene's table of the language choice: each country's language code, and the flag sprites.
class LanguageController : public ZantraUtils::SingletonBehaviour<LanguageController> {
  public:
    // Where the flag sprites lie in the engine's resources.
    static constexpr const char* FlagsFolder = "UI/Languages";

    CountryCodeDictionary& CountryCodes() { return _countryCodes; }
    const CountryCodeDictionary& CountryCodes() const { return _countryCodes; }
    // Sprite name -> sprite, rebuilt each time the component is enabled.
    const std::map<std::string, engine::SpriteRef>& CountryFlags() const { return _countryFlags; }

    // The first country whose code equals languageCode, both lower-cased. With no match the country is
    // Brazil and the answer false.
    bool GetNationalityByCode(const std::string& languageCode, Nationality& nationality) const;

    void OnEnable() override;

  protected:
    void OnAwake() override {}

  private:
    CountryCodeDictionary _countryCodes;
    std::map<std::string, engine::SpriteRef> _countryFlags;
};

}  // namespace game
