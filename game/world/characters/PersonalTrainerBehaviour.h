#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "game/world/characters/BaseNPCBehaviour.h"

namespace game {

class Player;

// The personal trainer: it greets the player who comes near, offers to turn the carried calories into
// energy after a rewarded advert, and goes back to its own pose when the player leaves.
class PersonalTrainerBehaviour : public BaseNPCBehaviour {
  public:
    // Scene data.
    engine::Ref<engine::Transform> _flirtingTransform;
    engine::Ref<engine::Transform> _greetingTransform;
    bool _rotateToPlayer = false;

    // The offer's text: "+" and the energy the carried calories would give.
    static std::string OfferText(float calories, float ratio);

    // Speaks; with a calorie or more it also walks to the greeting pose (once: the speech starts the walk).
    void Greet();
    void Flirt();
    void UpdateSpeech();
    void StartRotateRoutine();
    bool IsRotating() const;

    void OnGameInitialized() override;
    void RewardedVideoAction() override { UpdateSpeech(); }
    void OnDestroy() override;

  private:
    static engine::Routine RotateToPlayer(engine::Ref<PersonalTrainerBehaviour> self);
    void StopRotateRoutine();

    engine::Ref<game::Player> _player;
    engine::RoutineHandle _rotateRoutine;
};

}  // namespace game
