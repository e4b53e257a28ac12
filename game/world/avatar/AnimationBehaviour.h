#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"

namespace engine {
class Animator;
class ParticleSystem;
class SkinnedMeshRenderer;
}  // namespace engine

namespace game {

class CalorieController;
class FatnessBehaviour;

// The one way every part drives the avatar's animator: an operation per parameter (bools for looping
// poses, triggers for one-shot moves, "Speed" for the walk rate), a few queries of the current state, and
// the bones that activities attach props to. It also shapes the body: blend shape 0 is fat, blend shape 1
// is fit, and the calorie-burn particle plays while calories drop.
class AnimationBehaviour : public engine::Behaviour {
  public:
    // The animator's hashes of the scooter and boat parameters.
    static const int ScooterHold;
    static const int ScooterHoldStart;
    static const int BoatDrive;

    // Blend shape 0 of the body is fat (0 to the maximum fatness), blend shape 1 fit (0 to 100).
    static constexpr int FatBlendShape = 0;
    static constexpr int FitBlendShape = 1;
    static constexpr float FitBlendShapeMax = 100.0f;
    static constexpr float BodyTweenDuration = 1.0f;
    // The burn particle stops this long (game time) after the last drop of calories.
    static constexpr float BurnParticleLinger = 1.0f;

    // Scene data.
    engine::Ref<engine::Animator> Animator;
    engine::Ref<engine::SkinnedMeshRenderer> SkinnedMesh;
    engine::Ref<engine::ParticleSystem> CalorieBurnParticle;
    engine::Ref<engine::Transform> HalterBone;
    engine::Ref<engine::Transform> RightRopeBone;
    engine::Ref<engine::Transform> LeftRopeBone;

    // Once the game is initialised: the body follows the meters (or the fatness model), and the burn
    // particle the calorie drops.
    void Initialize();

    void ToggleRunAnimation(bool bl);
    void ToggleSprintAnimation(bool bl);
    // "Boxing" on, "Running" the opposite.
    void ToggleBoxAnimation(bool bl);
    void ToggleHoldAnimation(bool bl);
    void PlayShakeAnimation();
    void ToggleSnatchAnimation(bool bl);
    void TriggerSnatchAnimation();
    void SetAnimationSpeed(float value);
    // Both clear "Running" first.
    void ToggleSitupStartAnimation(bool bl);
    void TogglePushUpStartAnimation(bool bl);
    void TriggerSitupStartAnimation();
    void TriggerBurpeeStartAnimation();
    void ToggleRopeJumpAnimation(bool bl);
    void TriggerRopeJumpStartAnimation();
    void ToggleClimbAnimation(bool bl);
    void TriggerFeedingAnimation();
    void TriggerHarvestingAnimation();
    void TriggerPokingAnimation();
    void TriggerShakerShakingAnimation();
    void TriggerRageModeAnimation();
    void ResetAnimator();
    // Sets ScooterHold; switching it on also fires ScooterHoldStart.
    void ToggleScooter(bool toggle);
    void ResetScooterTrigger();
    void ToggleShipAnimation(bool toggle);

    // Resets every trigger parameter of the animator.
    void ResetTriggers();
    void ResetFeedingAndHarvesting();
    void ToggleRootMotion(bool toggle);
    float GetCurrentAnimationNormalizedTime() const;
    bool IsInTransition() const;
    // The current state has that name and no transition runs.
    bool IsCurrentAnimation(std::string_view animString) const;

    FatnessBehaviour* Fatness() const { return _fatness.get(); }

    AnimationBehaviour();
    ~AnimationBehaviour() override;
    void OnDestroy() override;

  private:
    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);
    void SetBlendShape(int index, float weight);
    void OnCalorieChanged(float previous);
    void OnFatChanged(float previous);
    void OnFitChanged(float previous);
    engine::Routine StopBurnParticle();
    void Unsubscribe();

    std::unique_ptr<FatnessBehaviour> _fatness;
    engine::Ref<CalorieController> _calories;
    bool _plainFatness = false;
    engine::Tween _fatTween;
    engine::Tween _fitTween;
    engine::RoutineHandle _particleTimer;
};

}  // namespace game
