#pragma once

#include <string>
#include <vector>

namespace game {
class GameController;
class LanguageController;
}  // namespace game

namespace content {

// The languages the game is translated into, for the localisation package.
void RegisterLanguages();

// The codes of the languages the language popup offers, in the order of the stored language index.
std::vector<std::string> LanguageCodes();

// The language table of the scene: each country's language code, and each stored language index's
// country.
void FillLanguageTables(game::LanguageController& languages, game::GameController& game);

}  // namespace content
