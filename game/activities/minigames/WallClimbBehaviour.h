#pragma once

#include "game/activities/minigames/BaseMiniGameBehaviour.h"

namespace game {

// The climbing wall. Its climb comes with its own activity; until then a start only marks it active.
class WallClimbBehaviour : public BaseMiniGameBehaviour {
  public:
    std::string RewardedReason() const override { return "WallClimb"; }
    MiniGames MiniGameType() const override { return MiniGames::WallClimb; }
    bool HaveRageMode() const override { return false; }

    // The HUD's exit button, through the dispatcher.
    void Stop() { EndMiniGame(); }
};

}  // namespace game
