#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "game/activities/minigames/IMiniGame.h"
#include "game/core/economy/MiniGames.h"
#include "game/screens/guidance/TutorialController.h"

namespace game {

// Sits beside a farm's or a pen's startable activities: while one of them runs and the player has not
// touched the screen for the remote remind interval, it plays a hand-gesture tutorial, and after each
// showing it starts watching again.
class TutorialReminderBehaviour : public engine::Behaviour {
  public:
    // The kinds whose gestures a player may not find.
    static constexpr MiniGames s_miniGamesToRemind =
        static_cast<MiniGames>(static_cast<int>(MiniGames::Farm) | static_cast<int>(MiniGames::Animal));

    // Scene data.
    TutorialType _tutorialType = TutorialType::Tap;

    const std::vector<MiniGameRef>& TargetMiniGames() const { return _targetMiniGames; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnMiniGameActiveStateChanged();
    void BeginReminder(MiniGameRef target);
    engine::Routine Remind(MiniGameRef target);

    std::vector<MiniGameRef> _targetMiniGames;
};

}  // namespace game
