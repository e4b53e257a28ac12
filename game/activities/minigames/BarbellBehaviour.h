#pragma once

#include "game/activities/minigames/BaseMiniGameBehaviour.h"

namespace game {

// The barbell spot. Its lifts, paced by the avatar's clip events and taps, come with its own activity; until
// then a start only marks it active.
class BarbellBehaviour : public BaseMiniGameBehaviour {
  public:
    std::string RewardedReason() const override { return "Barbell"; }
    MiniGames MiniGameType() const override { return MiniGames::Barbell; }
    bool HaveRageMode() const override { return false; }

    // The HUD's exit button, through the dispatcher.
    void Stop() { EndMiniGame(); }
};

}  // namespace game
