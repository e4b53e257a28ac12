#pragma once

namespace game {
class GameController;
class LanguageController;
}  // namespace game

namespace content {

// The languages the game is translated into, with the few terms the start-up shows, for the
// localisation package.
void RegisterLanguages();

// The language table of the scene: each country's language code, and each stored language index's
// country.
void FillLanguageTables(game::LanguageController& languages, game::GameController& game);

}  // namespace content
