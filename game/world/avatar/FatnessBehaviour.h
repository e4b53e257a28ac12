#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/core/economy/ICalorieSource.h"

namespace engine {
class Animator;
class SkinnedMeshRenderer;
}  // namespace engine

namespace game {

class CalorieController;

// The fatness model: each fatness change a calorie source asks for becomes a step of the stored fatness
// (0 to the maximum ratio), sized by the kind of source, and the body follows it over a second: blend
// shape 0 takes the fatness itself, the animator's "Fatness" the share of the maximum (the hands' width).
class FatnessBehaviour {
  public:
    static constexpr float TweenDuration = 1.0f;

    FatnessBehaviour(engine::Animator* animator, engine::SkinnedMeshRenderer* skinnedMesh);
    ~FatnessBehaviour();
    FatnessBehaviour(const FatnessBehaviour&) = delete;
    FatnessBehaviour& operator=(const FatnessBehaviour&) = delete;

    // Reads the maximum, shows the stored fatness and starts following the fatness requests.
    void Initialize();

    // The step in calories of one request: by the source's kind, else the amount itself.
    static float Step(float amount, const ICalorieSource* source, int capacity);

  private:
    void OnFatnessChanged(float amount, ICalorieSource* source);
    void SetFatBlendShape(float fatness);
    void SetHandPosition(float ratio);
    void CompleteTweens();

    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::SkinnedMeshRenderer> _skinnedMesh;
    engine::Ref<CalorieController> _calories;
    engine::Delegate<float, ICalorieSource*> _handler;
    float _maxFatness = 0.0f;
    engine::Tween _fatTween;
    engine::Tween _handTween;
};

}  // namespace game
