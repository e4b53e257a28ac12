#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/routine/Routine.h"
#include "foundation/helpers/SingletonBehaviour.h"

namespace game {

class LevelBehaviour;

// Runs the main scene's level objects: loads the one of the player's level, opens the in-game panel and
// announces the start; when the level reports its end, shows the level-end panel and announces the end.
// The game controller drives it and listens to its two events.
class InGameController : public ZantraUtils::SingletonBehaviour<InGameController> {
  public:
    // The level object is ready and the in-game panel is asked for.
    static engine::Event<>& GameStarted();
    // (success) the level-end panel has completed.
    static engine::Event<bool>& GameEnded();

    // Scene data: the names of the level templates, "Levels/Level_" followed by a name.
    const std::vector<std::string>& Levels() const { return _levelList; }
    void SetLevels(std::vector<std::string> levels) { _levelList = std::move(levels); }
    LevelBehaviour* CurrentLevel() const { return _currentLevel.Get(); }

    // The template of entry (playerLevel - 1) modulo the number of names, counted from the first for any
    // level below 1 as well; an empty template (logged) when the list is empty.
    engine::Template GetLevelToLoad(int playerLevel) const;
    // Loads and initialises the level object of the current player level, changes to the in-game panel,
    // starts the game, then calls back (when given).
    void Initialize(std::function<void()> callback);
    // Listens for the level's end, then raises GameStarted.
    void StartGame();
    void OnLevelCompleted(bool isSuccess);
    // Stops listening and, one second of game time later, changes to the level-end panel; a second end
    // while one waits is ignored.
    void EndGame(bool success);
    // Destroys the level object.
    void Dispose();

    void OnDestroy() override;

  protected:
    void OnAwake() override {}

  private:
    engine::Routine EndGameRoutine(engine::Ref<InGameController> self, bool success);

    std::vector<std::string> _levelList;
    engine::Ref<LevelBehaviour> _currentLevel;
};

}  // namespace game
