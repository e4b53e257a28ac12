#pragma once

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "game/world/characters/Sport.h"

namespace game {

class SpeechBalloonBehaviour;

// An ambient gym-goer: it loops its exercise and, when the player comes close, says a random line for
// 3 s; it then stays silent for 5 s.
class GymBodyBehaviour : public engine::Behaviour {
  public:
    static constexpr float TalkRadius = 4.0f;
    static constexpr float SpeechDuration = 3.0f;
    static constexpr float LockDuration = 5.0f;

    // Scene data.
    Sport _sport = Sport::Sprint;
    std::string _playerTag = "Player";

    bool Lock() const { return _lockk; }
    // Locking also schedules the unlock LockDuration seconds (real time) later.
    void SetLock(bool value);

    virtual void SetSpeech();

    void Awake() override;
    void OnEnable() override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    engine::Ref<engine::Animator> _animator;
    engine::Ref<SpeechBalloonBehaviour> _speechBalloon;
    engine::Ref<engine::SphereCollider> _collider;
    bool _lockk = false;
};

}  // namespace game
