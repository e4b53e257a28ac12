#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/activities/minigames/BaseMiniGameBehaviour.h"
#include "game/core/config/GameConfig.h"

namespace game {

// A candy tree. Its candies, regrowth and shaking come with its own activity; until then a start only
// marks it active and the tree holds no candy.
class CandyTreeBehaviour : public BaseMiniGameBehaviour {
  public:
    std::string RewardedReason() const override { return "CandyTree"; }
    MiniGames MiniGameType() const override { return MiniGames::CandyTree; }
    bool HaveRageMode() const override { return false; }

    // The tree crossed its half mark.
    engine::Event<>& OnFillPercentStatusChanged() { return onFillPercentStatusChanged_; }
    int CurrentCandyCount() const { return 0; }
    int MAXCandyCount() const { return GameConfig::Instance().MaxSweetCountOnTree.Value(); }

    // Scene data: the badge shown while the tree is full.
    engine::Ref<engine::SceneObject> ResouceFull;

    void Stop() { EndMiniGame(); }

  private:
    engine::Event<> onFillPercentStatusChanged_;
};

}  // namespace game
