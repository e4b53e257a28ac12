#pragma once

#include "game/activities/minigames/BaseMiniGameBehaviour.h"

namespace game {

// The rope-jump spot. Its jumps and rope come with its own activity; until then a start only marks it active.
class RopeJumpBehaviour : public BaseMiniGameBehaviour {
  public:
    std::string RewardedReason() const override { return "RopeJump"; }
    MiniGames MiniGameType() const override { return MiniGames::RopeJump; }
    bool HaveRageMode() const override { return false; }

    // The HUD's exit button, through the dispatcher.
    void Stop() { EndMiniGame(); }
};

}  // namespace game
