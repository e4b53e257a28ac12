#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/assets/InteractionKeys.h"

namespace game {

class BaseNPCBehaviour;

// An interaction zone of a character. Its settings tell the HUD's prompt which buttons to show, whose
// art to wear and which reason the rewarded advert carries.
class Interaction : public engine::Behaviour {
  public:
    // Scene data.
    engine::Ref<game::BaseNPCBehaviour> _baseNPCBehaviour;
    bool HasUI = false;
    bool HasRewarded = false;
    bool HasRegular = false;
    InteractionKeys InteractionKey = InteractionKeys::PersonalTrainer;
    std::string RewardedReason;

    game::BaseNPCBehaviour* BaseNPCBehaviour() const { return _baseNPCBehaviour.Get(); }

    virtual void Interact() = 0;
};

}  // namespace game
