#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"

namespace game {

class Interaction;
class SpeechBalloonWithImage;

// An interactive character: it walks to poses, plays animations, speaks in its balloon and owns the
// interaction zones that can ask the HUD's prompt for buttons.
class BaseNPCBehaviour : public engine::Behaviour {
  public:
    using RewardedAction = std::function<void()>;

    // Asks the NPC interaction prompt to show (true) or hide its buttons for an interaction.
    static engine::Event<bool, RewardedAction, Interaction*>& ToggleInteractionUI();

    // Arrival: the character is this close to the target in the horizontal plane.
    static constexpr float ArrivalDistance = 0.1f;
    // Distance per frame for a walking-speed factor of 1.
    static constexpr float StepPerFrame = 0.05f;
    static constexpr float CrossFadeSeconds = 0.25f;

    // Scene data.
    engine::Ref<SpeechBalloonWithImage> _speechBalloon;
    float _movementSpeed = 1.0f;

    const std::string& CurrentAnimation() const { return _currentAnimation; }
    bool IsMoving() const { return _isMoving; }
    engine::Animator* Animator() const { return _animator.Get(); }

    // Walks to the target's spot at the character's own height, with the run animation; on arrival it
    // takes the target's pose, calls endAction and plays animationOnComplete. A new walk abandons the
    // one in progress, whose end action is then never called.
    void MoveTowards(engine::Transform* target, std::string_view runAnimationKey,
                     std::string_view animationOnComplete, std::function<void()> moveEndEvent = {});
    void PlayAnimation(std::string_view animationName, int layer);
    std::string MovingRoutineKey() const;

    virtual void OnGameInitialized() {}
    virtual void SetSpeech(const std::string& quote);
    virtual void SetSpeechWithImage(const std::string& quote, const std::string& lowerTextQuote);
    virtual void DisableSpeech();
    virtual void ToggleInteractionUIInternal(bool value, RewardedAction rewardedVideoAction,
                                             Interaction* interaction);
    virtual void RewardedVideoAction() {}

    void Awake() override;
    void OnDestroy() override;

  private:
    static engine::Routine Walk(engine::Ref<BaseNPCBehaviour> self, engine::Ref<engine::Transform> target,
                                std::string animationOnComplete, std::function<void()> moveEndEvent);
    void ShowBalloon(bool show);

    engine::Ref<engine::Animator> _animator;
    std::string _currentAnimation;
    bool _isMoving = false;
};

}  // namespace game
