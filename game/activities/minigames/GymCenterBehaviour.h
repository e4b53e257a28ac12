#pragma once

#include "game/activities/minigames/BaseMiniGameBehaviour.h"

namespace game {

// The gym mat. Its push-ups and sit-ups come with its own activity; until then a start only marks it active.
class GymCenterBehaviour : public BaseMiniGameBehaviour {
  public:
    std::string RewardedReason() const override { return "GymCenter"; }
    MiniGames MiniGameType() const override { return MiniGames::GymCenter; }
    bool HaveRageMode() const override { return false; }

    // The HUD's exit button, through the dispatcher.
    void Stop() { EndMiniGame(); }
};

}  // namespace game
