/*
 * Turns fatness requests from the calorie controller into bounded steps of the stored fatness and
 * lets the avatar's body follow. Initialize shows the stored value and subscribes; after that each
 * request runs through OnFatnessChanged, which finishes the running tweens, sizes the step with
 * Step and writes the new fatness back at once. The two tweens carry only the visuals, so the
 * controller's value is ahead of the visible body until they end.
 */
#include "game/world/avatar/FatnessBehaviour.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/rendering/SkinnedMeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/core/config/GameConfig.h"
#include "game/core/economy/CalorieController.h"

namespace game {

namespace {

// A crop-farm collection shares the capacity by the collect size times this many items.
constexpr float kCropItemsPerCollect = 16.0f;
constexpr float kAnimalShare = 0.25f;

}  // namespace

FatnessBehaviour::FatnessBehaviour(engine::Animator* animator, engine::SkinnedMeshRenderer* skinnedMesh)
    : _animator(animator), _skinnedMesh(skinnedMesh) {}

FatnessBehaviour::~FatnessBehaviour() {
    // The handler captures a bare this, so it has to leave the event before the object goes.
    _fatTween.Kill();
    _handTween.Kill();
    if (CalorieController* calories = _calories.Get()) calories->FattnessChanged().Unsubscribe(_handler);
}

void FatnessBehaviour::Initialize() {
    // The maximum must be read first: the hand position below divides by it, and OnFatnessChanged
    // clamps to it.
    _maxFatness = GameConfig::MaxFatnessRatio;
    CalorieController* calories = CalorieController::Instance();
    if (!calories) return;
    SetFatBlendShape(calories->Fatness());
    SetHandPosition(calories->Fatness() / _maxFatness);
    // A repeated call refreshes the visuals but does not subscribe a second time, which would
    // apply each request twice.
    if (_calories) return;
    _calories = calories;
    _handler = engine::Delegate<float, ICalorieSource*>::Wrap(
        [this](float amount, ICalorieSource* source) { OnFatnessChanged(amount, source); });
    calories->FattnessChanged().Subscribe(_handler);
}

float FatnessBehaviour::Step(float amount, const ICalorieSource* source, int capacity) {
    if (!source) return amount;
    const float cap = static_cast<float>(capacity);
    const int share = source->ShareCount();
    switch (source->SourceKind()) {
        case CalorieSourceKind::CandyTree:
            return share >= 1 ? cap / static_cast<float>(share) : amount;
        // A farm that reports no share (a zero collect size from the server, say) steps by the calories,
        // as a tree without candy does, rather than by an endless share.
        case CalorieSourceKind::PlayerCropFarmer:
            // With a capacity of 1600 and a share of 5 this gives 1600 / (5 * 16) / 2 = 10
            // calories.
            return share >= 1 ? cap / (static_cast<float>(share) * kCropItemsPerCollect) / 2.0f : amount;
        case CalorieSourceKind::FarmAnimal:
            // Independent of the amount and the share: a capacity of 200 gives 200 * 0.25 / 2 = 25
            // calories.
            return cap * kAnimalShare / 2.0f;
        case CalorieSourceKind::EnergyDrinkFarm:
            return share >= 1 ? cap / static_cast<float>(share) / 2.0f : amount;
        case CalorieSourceKind::Other:
            break;
    }
    return amount;
}

void FatnessBehaviour::OnFatnessChanged(float amount, ICalorieSource* source) {
    CalorieController* calories = _calories.Get();
    if (!calories) return;
    // Earlier tweens jump to their end values first, so that they do not write the same blend
    // shape and animator value alongside the new pair. This happens even if the request is then
    // dropped.
    CompleteTweens();
    const int capacity = calories->CalorieCapacity();
    const float start = calories->Fatness();
    // Without a capacity a step has no size; a step that is not a number changes nothing either.
    if (capacity <= 0) return;
    const float step = Step(amount, source, capacity);
    // Converts calories to the fatness scale. With a maximum of 100 and a capacity of 200, a step
    // of 10 from fatness 50 leads to 50 + 100 * 10 / 200 = 55.
    const float target =
        std::clamp(start + _maxFatness * step / static_cast<float>(capacity), 0.0f, _maxFatness);
    // The clamp turns an infinite step into one of the bounds but lets a NaN through, so the check
    // has to come after it and before the value is stored.
    if (!std::isfinite(target)) return;
    calories->SetFatness(target);

    // The tween callbacks hold references instead of this, and look the renderer and the animator
    // up again at each update in case either has gone.
    engine::Ref<engine::SkinnedMeshRenderer> mesh = _skinnedMesh;
    engine::Ref<engine::Animator> animator = _animator;
    const float max = _maxFatness;
    _fatTween = engine::Tweens::Float(start, target, TweenDuration, [mesh](float value) {
                    if (engine::SkinnedMeshRenderer* m = mesh.Get()) m->SetBlendShapeWeight(0, value);
                }).SetUpdate(engine::UpdateType::Fixed);
    _handTween = engine::Tweens::Float(start / max, target / max, TweenDuration, [animator](float value) {
                     if (engine::Animator* a = animator.Get()) a->SetFloat("Fatness", value);
                 }).SetUpdate(engine::UpdateType::Fixed);
}

void FatnessBehaviour::CompleteTweens() {
    if (_fatTween.IsActive()) _fatTween.Complete();
    if (_handTween.IsActive()) _handTween.Complete();
}

void FatnessBehaviour::SetFatBlendShape(float fatness) {
    if (engine::SkinnedMeshRenderer* mesh = _skinnedMesh.Get()) mesh->SetBlendShapeWeight(0, fatness);
}

void FatnessBehaviour::SetHandPosition(float ratio) {
    if (engine::Animator* animator = _animator.Get()) animator->SetFloat("Fatness", ratio);
}

}  // namespace game
