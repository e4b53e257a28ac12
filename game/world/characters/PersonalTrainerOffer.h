#pragma once

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/world/characters/TriggerInteraction.h"

namespace game {

// The trainer's inner zone: inside it, with a calorie or more, the prompt offers the trade for a rewarded
// advert, and the close-up camera is on.
class PersonalTrainerOffer : public TriggerInteraction {
  public:
    // Scene data.
    engine::Ref<engine::SceneObject> _trainerCam;

    bool Entered() const override { return _entered; }
    void SetEntered(bool entered) override { _entered = entered; }

    void Interact() override;
    // The trade after a watched advert: every calorie becomes energy at the remote ratio and the avatar
    // slims by a whole calorie capacity. A new trade needs a new entry.
    void RewardedVideoAction();

  private:
    bool _entered = false;
};

}  // namespace game
