/*
 * Moves one pen animal between wandering, eating, being hit and fleeing. Initialize binds it to a
 * trough and a pen; after that their events, the physics callbacks and the ends of its own tweens
 * decide what runs next. The routines share the hunger value, where 1 means fully fed in spite of
 * the name, and the index of the point the animal is heading for. Starting a move or a scale first
 * kills the previous one, so the latest request wins. Switching the object off ends the routines
 * and tweens, and switching it on again resumes with wandering.
 */
#include "game/world/animals/AnimalBehaviour.h"

#include <algorithm>
#include <memory>

#include "engine/core/Layers.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "foundation/device/ZanVibrationController.h"
#include "foundation/pool/ObjectPoolExtensions.h"
#include "game/activities/pens/AnimalFarmBehaviour.h"
#include "game/activities/pens/IAnimalFarmer.h"
#include "game/core/economy/CalorieController.h"
#include "game/world/animals/AnimationTriggerBehaviour.h"
#include "game/world/animals/FeedingTrough.h"
#include "game/world/animals/FoodBehaviour.h"
#include "game/world/buildings/ResourceFullIndicatorBehaviour.h"
#include "game/world/feedback/RandomCoinController.h"

namespace game {

namespace {

using Pool = BexToolbox::Packages::YolObjectPool::ObjectPoolExtensions;

const int kWalk = engine::Animator::StringToHash("Walk");
const int kEat = engine::Animator::StringToHash("Eat");
const int kIdle = engine::Animator::StringToHash("Idle");

constexpr float kFlashInSeconds = 0.5f;
constexpr float kFlashOutSeconds = 0.25f;
constexpr float kPushSeconds = 0.5f;
constexpr float kPushMultiplier = 2.0f;
constexpr float kMeatSpacingSeconds = 0.2f;
// Also serves as a delay, since the scale's callback enables the collider after Initialize and
// starts the flight after a harvesting hit.
constexpr float kSettleSeconds = 1.0f;

// Drops the height, so that distances and facing are measured on the ground plane and the animal
// does not tilt.
engine::Vector3 Flat(engine::Vector3 v) {
    return {v.x, 0.0f, v.z};
}

}  // namespace

// Created on first use and shared by all animals, which is why the animal is passed as an
// argument.
engine::Event<AnimalBehaviour*, IAnimalFarmer*>& AnimalBehaviour::HarvestedBy() {
    static engine::ProcessLocal<engine::Event<AnimalBehaviour*, IAnimalFarmer*>> event;
    return *event;
}

// With the default scales, hunger 0 gives 0.7, 0.5 gives 0.85 and 1 gives 1.0. The clamp matters
// while eating, where the last frame can carry hunger slightly past 1.
engine::Vector3 AnimalBehaviour::HungerSize() const {
    return _minScale + (_maxScale - _minScale) * std::clamp(_hunger, 0.0f, 1.0f);
}

void AnimalBehaviour::Initialize(AnimalFarmBehaviour* farm, FeedingTrough* feedingTrough,
                                 int currentPositionIndex, float hunger) {
    // Has to come before the assignments below: it unsubscribes through the old trough and pen
    // references, and once these are overwritten the old subscriptions could not be removed.
    Dispose();
    _positions =
        feedingTrough ? feedingTrough->MovementPoints() : std::vector<engine::Ref<engine::Transform>>{};
    _currentPosIndex = currentPositionIndex;
    _targetFeedingTrough = feedingTrough;
    _currentFarm = farm;
    _isForced = false;
    // The animal cannot be hit while it grows to its starting size; the callback at the end of
    // this method switches the collider on.
    SetColliderEnabled(false);
    body_ = Object().GetComponent<engine::Rigidbody>();
    _hunger = hunger;
    // On an inactive object StartWander does nothing; OnEnable sees this flag and starts the
    // wandering later.
    bound_ = true;
    StartWander();
    _resourceFullIndicator = Object().GetComponentInChildren<ResourceFullIndicatorBehaviour>(true);
    if (ResourceFullIndicatorBehaviour* marker = _resourceFullIndicator.Get())
        marker->Object().SetActive(false);
    if (feedingTrough) feedingTrough->Emptied().Subscribe(this, &AnimalBehaviour::OnTroughEmptied);
    if (AnimationTriggerBehaviour* relay = _animationTrigger.Get())
        relay->EatingAnimTriggered().Subscribe(this, &AnimalBehaviour::OnEatingAnimTriggered);
    if (farm) farm->AllFeedingTroughFilled().Subscribe(this, &AnimalBehaviour::OnAllFeedingTroughFilled);
    // An animal that joins when the troughs are already full gets no event for it, so the
    // condition is checked by hand: in a pen of 3 troughs the filled count must be 3. FeedUp then
    // stops the wandering begun above.
    if (feedingTrough && farm && feedingTrough->ISFilled() &&
        farm->FilledFeedingTroughCount() == static_cast<int>(farm->FeedingTroughs().size()))
        FeedUp();
    // Callbacks in this class hold a Ref and test it before use, because the animal may be gone by
    // the time they run.
    engine::Ref<AnimalBehaviour> self(this);
    ScalePig(HungerSize(), kSettleSeconds, [self] {
        if (AnimalBehaviour* animal = self.Get()) animal->SetColliderEnabled(true);
    });
}

// Also runs on a fresh animal at the start of Initialize, when the references are empty. The
// trough reference stays set after unsubscribing, as AbandonMeal needs it to end the feeding.
void AnimalBehaviour::Dispose() {
    if (FeedingTrough* trough = _targetFeedingTrough.Get())
        trough->Emptied().Unsubscribe(this, &AnimalBehaviour::OnTroughEmptied);
    if (AnimationTriggerBehaviour* relay = _animationTrigger.Get())
        relay->EatingAnimTriggered().Unsubscribe(this, &AnimalBehaviour::OnEatingAnimTriggered);
    if (AnimalFarmBehaviour* farm = _currentFarm.Get())
        farm->AllFeedingTroughFilled().Unsubscribe(this, &AnimalBehaviour::OnAllFeedingTroughFilled);
    StopWander();
    AbandonMeal();
    meat_.Stop();
    bound_ = false;
}

// Ends the feeding only if a meal is under way, which keeps EndFeeding paired with StartFeeding. A
// meal that ran to its end has cleared the handle and told the trough itself.
void AnimalBehaviour::AbandonMeal() {
    if (!eating_.IsRunning()) return;
    eating_.Stop();
    if (FeedingTrough* trough = _targetFeedingTrough.Get()) trough->EndFeeding();
}

void AnimalBehaviour::OnEnable() {
    // Whatever the animal was doing when it was switched off ended with it; it picks up by wandering.
    if (bound_ && Object().ActiveInHierarchy()) StartWander();
}

void AnimalBehaviour::OnDisable() {
    moveTween_.Kill();
    scaleTween_.Kill();
    // The flash tween is kept in no member; it is reached through the material it colours.
    if (_hitMat) engine::Tweens::Kill(*_hitMat);
    StopWander();
    AbandonMeal();
    meat_.Stop();
}

// Can be called at any time: a second loop would compete with the first for the move tween and the
// position index, so a running one is left alone.
void AnimalBehaviour::StartWander() {
    if (wander_.IsRunning() || !Object().ActiveInHierarchy()) return;
    wander_ = engine::Routines::Start(*this, WanderAround());
}

// Stops the loop but not the walk in progress; that tween runs on until MoveTo or another caller
// kills it.
void AnimalBehaviour::StopWander() {
    wander_.Stop();
}

void AnimalBehaviour::MoveTo(engine::Vector3 target, std::function<void()> callback) {
    if (engine::Animator* animator = _animator.Get()) animator->SetTrigger(kWalk);
    // FeedUp and RunFrom stop the wandering before they come here, so that one party at a time
    // steers this tween.
    moveTween_.Kill();
    engine::Transform& self = GetTransform();
    // Duration grows with distance, which with the linear ease gives a steady pace: 4 units take 2
    // seconds.
    const float duration = engine::Vector3::Distance(self.Position(), target) * WalkSecondsPerUnit;
    // The transform, not the body: a body whose hit zone is off has left the physics world and would not
    // take its moves, and the step places every body from its transform anyway.
    engine::Tween move = engine::Tweens::Move(self, target, duration);
    engine::Ref<AnimalBehaviour> ref(this);
    moveTween_ = move.SetEase(engine::Ease::Linear)
                     .SetUpdate(engine::UpdateType::Fixed)
                     .OnUpdate([ref, target] {
                         AnimalBehaviour* animal = ref.Get();
                         if (!animal) return;
                         // On arrival the offset is zero and gives no direction, so the last
                         // facing is kept.
                         const engine::Vector3 offset = Flat(target - animal->GetTransform().Position());
                         if (offset != engine::Vector3::Zero()) animal->GetTransform().SetForward(offset);
                     })
                     .OnComplete([ref, callback = std::move(callback)] {
                         if (ref && callback) callback();
                     });
}

engine::Routine AnimalBehaviour::WanderAround() {
    // The loop begins a frame later, so Initialize can finish first, and its FeedUp can still stop
    // the loop before a point is picked.
    co_await engine::NextFrame();
    // Undoes the kinematic state that a meal sets.
    if (body_) body_->SetKinematic(false);
    while (true) {
        // Rebuilt each round without the present point and without points that are gone. With
        // three points and index 1 the choice is 0 or 2; index -1 rules none out. If nothing is
        // left, the routine ends and the animal stands still.
        std::vector<int> others;
        for (int i = 0; i < static_cast<int>(_positions.size()); ++i)
            if (i != _currentPosIndex && _positions[i]) others.push_back(i);
        if (others.empty()) co_return;
        // Stored before the walk starts, so the index names the destination and not the place the
        // animal stands on.
        _currentPosIndex = others[engine::Random::Range(0, static_cast<int>(others.size()))];
        engine::Transform& point = *_positions[_currentPosIndex];
        const engine::Vector3 here = GetTransform().Position();
        // The flag is shared because StopWander can end this routine while the tween lives on; its
        // callback then still writes to valid memory.
        auto arrived = std::make_shared<bool>(false);
        MoveTo({point.Position().x, here.y, point.Position().z}, [arrived] { *arrived = true; });
        engine::Wait walk = engine::WaitUntil([arrived] { return *arrived; });
        co_await std::move(walk);
        // An animator trigger stays set until a transition uses it, so a leftover Walk could pull
        // the animal out of idle.
        if (engine::Animator* animator = _animator.Get()) animator->ResetTrigger(kWalk);
        // Tested again because the walk took many frames and the point may have gone meanwhile.
        if (_positions[_currentPosIndex])
            GetTransform().SetRotation(_positions[_currentPosIndex]->Rotation());
        if (engine::Animator* animator = _animator.Get()) animator->SetTrigger(kIdle);
        co_await engine::WaitForSeconds(engine::Random::Range(0.5f, 2.0f));
    }
}

// Only sends the animal to the trough; the meal starts in the callback on arrival.
void AnimalBehaviour::FeedUp() {
    StopWander();
    FeedingTrough* trough = _targetFeedingTrough.Get();
    if (!trough || !trough->FeedingPoint()) return;
    engine::Ref<AnimalBehaviour> self(this);
    MoveTo(trough->FeedingPoint()->Position(), [self] {
        if (AnimalBehaviour* animal = self.Get()) animal->EatFromFeedingTrough();
    });
}

void AnimalBehaviour::EatFromFeedingTrough() {
    // A second meal on top of a running one would call StartFeeding twice.
    if (eating_.IsRunning() || !Object().ActiveInHierarchy()) return;
    FeedingTrough* trough = _targetFeedingTrough.Get();
    if (!trough) return;
    StopWander();
    if (engine::Animator* animator = _animator.Get()) animator->ResetTrigger(kWalk);
    const engine::Vector3 here = GetTransform().Position();
    const engine::Vector3 at = trough->GetTransform().Position();
    // The target takes the animal's own height, so it turns without tilting. Directly above or
    // below the trough there is no direction to face, and the turn is skipped.
    if (Flat(at - here) != engine::Vector3::Zero()) GetTransform().LookAt({at.x, here.y, at.z});
    // The trough gets the same duration that Eating runs for, which keeps its feeding in step with
    // the animal's growth.
    trough->StartFeeding(_eatingDuration);
    if (engine::Animator* animator = _animator.Get()) animator->SetTrigger(kEat);
    // Physics contacts do not push a kinematic body away from the trough; WanderAround switches
    // this back.
    if (body_) body_->SetKinematic(true);
    eating_ = engine::Routines::Start(*this, Eating());
}

engine::Routine AnimalBehaviour::Eating() {
    co_await engine::NextFrame();
    // Hunger is recomputed from the timer, so a meal starts from 0 whatever was left before. With
    // the default 1.6 seconds, 0.4 seconds in gives hunger 0.25 and size 0.775.
    float timer = 0.0f;
    while (timer < _eatingDuration) {
        const float dt = engine::Time::DeltaTime();
        timer += dt;
        _hunger = timer / _eatingDuration;
        // A scale as long as one frame replaces the last one, so the size follows hunger smoothly.
        ScalePig(HungerSize(), dt, {});
        co_await engine::NextFrame();
    }
    // Brings an overshoot such as 1.61 / 1.6 back to exactly 1, and covers a duration of zero,
    // where the loop does not run.
    _hunger = 1.0f;
    StartWander();
    readyToHarvest_.Raise(this);
    if (FeedingTrough* trough = _targetFeedingTrough.Get()) trough->EndFeeding();
    // The meal is over: nothing is left to abandon if the animal goes now.
    eating_ = {};
}

void AnimalBehaviour::ScalePig(engine::Vector3 size, float duration, std::function<void()> callback) {
    scaleTween_.Kill();
    engine::Ref<AnimalBehaviour> self(this);
    scaleTween_ = engine::Tweens::Scale(GetTransform(), size, duration).OnComplete([self, callback] {
        AnimalBehaviour* animal = self.Get();
        if (!animal) return;
        // The marker follows hunger as it stands when the scale ends, so after a harvesting hit it
        // goes off once the shrinking is over, not at the blow.
        if (ResourceFullIndicatorBehaviour* marker = animal->_resourceFullIndicator.Get())
            marker->Object().SetActive(animal->_hunger >= 1.0f);
        if (callback) callback();
    });
}

void AnimalBehaviour::SetColliderEnabled(bool enabled) {
    if (engine::Collider* collider = _collider.Get()) collider->SetEnabled(enabled);
}

// On a fed animal OnHit switches the collider off right after this call; the end of the second
// tween switches it on again, 0.5 + 0.25 = 0.75 seconds after the hit.
void AnimalBehaviour::Flash() {
    engine::Renderer* renderer = _renderer.Get();
    if (!renderer || !_hitMat) {
        SetColliderEnabled(true);
        return;
    }
    renderer->SetMaterial(_hitMat);
    // Ends an earlier flash still running on this material, or two tweens would pull at one
    // colour.
    engine::Tweens::Kill(*_hitMat);
    engine::Ref<AnimalBehaviour> self(this);
    engine::Tweens::Color(*_hitMat, _hitMaterialColor, kFlashInSeconds).OnComplete([self] {
        AnimalBehaviour* animal = self.Get();
        if (!animal || !animal->_hitMat) return;
        engine::Tweens::Color(*animal->_hitMat, animal->_originalMaterialColor, kFlashOutSeconds)
            .OnComplete([self] {
                AnimalBehaviour* a = self.Get();
                if (!a) return;
                a->SetColliderEnabled(true);
                if (engine::Renderer* r = a->_renderer.Get()) r->SetMaterial(a->_originalMat);
            });
    });
}

void AnimalBehaviour::OnHit(engine::Collider& other) {
    IAnimalFarmer* farmer = other.Object().GetComponentInParent<IAnimalFarmer>();
    if (!farmer || farmer->CurrentWorkingType() != AnimalFarmWorkingType::Harvest) return;
    const bool isPlayer = farmer->IsPlayer();
    if (isPlayer)
        ZantraVibration::ZanVibrationController::Vibrate(ZantraVibration::Models::VibrationIntensity::Normal);
    Flash();
    // An animal that is not fully fed flashes but yields no coin, meat or push.
    if (_hunger < 1.0f) return;
    RandomCoinController::TryForCoinWithChance(HarvestCoinChance, isPlayer);
    SetColliderEnabled(false);
    // The push in Update moves the same transform, so a walk still running would fight it.
    moveTween_.Kill();
    const engine::Vector3 here = GetTransform().Position();
    const engine::Vector3 from = other.GetTransform().Position();
    // Points from the tool to the animal and is not normalised, so a larger gap between them gives
    // a stronger push.
    _forceDirection = {here.x - from.x, 0.5f, here.z - from.z};
    _forceTimer = kPushSeconds;
    _multiplier = kPushMultiplier;
    _isForced = true;
    // With the default decrease of 1 a hit empties the animal. A decrease of 0.5 leaves 0.5, which
    // also fails the full-hunger test above, so it must eat again before the next harvest.
    _hunger = std::clamp(_hunger - _hungerDecreasePerHit, 0.0f, 1.0f);
    if (!meat_.IsRunning()) meat_ = engine::Routines::Start(*this, CreateMeat(_meatDropCount, isPlayer));
    HarvestedBy().Raise(this, farmer);
    // The hitter may be gone when the shrinking ends; its position at the time of the hit then
    // stands in.
    engine::Ref<engine::SceneObject> hitter(&other.Object());
    engine::Ref<AnimalBehaviour> self(this);
    // The flight waits for this one-second scale and so begins after the half-second push is over.
    ScalePig(HungerSize(), kSettleSeconds, [self, hitter, from] {
        AnimalBehaviour* animal = self.Get();
        if (!animal) return;
        animal->RunFrom(hitter ? hitter->GetTransform().Position() : from);
    });
}

void AnimalBehaviour::Update() {
    // The timer has a positive value from construction, so it is the flag that keeps an animal
    // still before its first hit.
    if (!(_forceTimer > 0.0f) || !_isForced) return;
    const float dt = engine::Time::DeltaTime();
    const float d = dt * _multiplier;
    // Up for the first quarter second, down for the rest. As the multiplier falls from 2 to about
    // 1.5 over the half second, the animal covers about 0.875 times the horizontal gap to the
    // tool.
    const float lift = _forceTimer > 0.25f ? 0.5f : -0.5f;
    const engine::Vector3 step{_forceDirection.x * d, lift * d, _forceDirection.z * d};
    GetTransform().SetPosition(GetTransform().Position() + step);
    _multiplier -= dt;
    _forceTimer -= dt;
    if (_forceTimer <= 0.0f) _isForced = false;
}

engine::Routine AnimalBehaviour::CreateMeat(int amount, bool isPlayer) {
    const float multiplier = _currentFarm ? _currentFarm->CalorieMultiplier() : 1.0f;
    for (int i = 0; i < amount; ++i) {
        // The meat is parented beside the animal, not under it, so it does not move or shrink with
        // it.
        engine::Transform* parent = GetTransform().Parent();
        if (FoodBehaviour* meat = Pool::Spawn<FoodBehaviour>(_meatTemplate, parent)) {
            meat->GetTransform().SetPositionAndRotation(GetTransform().Position(),
                                                        engine::Quaternion::Identity());
            if (meat->Rigidbody)
                meat->Rigidbody->AddForce(
                    {engine::Random::Range(-5.0f, 5.0f), 5.0f, engine::Random::Range(-5.0f, 5.0f)},
                    engine::ForceMode::Impulse);
            // The calorie amount is read after Initialize, which receives the pen's multiplier.
            // Only the player's harvest changes fatness.
            meat->Initialize(isPlayer, multiplier);
            if (isPlayer)
                if (CalorieController* calories = CalorieController::Instance())
                    calories->ChangeFatness(meat->GetFoodCalorieAmount(), this);
        }
        // The wait follows the last piece too, so Harvested comes about 0.2 seconds after it.
        // Stopping the routine early means Harvested is not raised, while HarvestedBy went out at
        // the hit.
        co_await engine::WaitForSeconds(kMeatSpacingSeconds);
    }
    harvested_.Raise(this);
}

void AnimalBehaviour::RunFrom(engine::Vector3 position) {
    StopWander();
    std::vector<int> points;
    for (int i = 0; i < static_cast<int>(_positions.size()); ++i)
        if (_positions[i]) points.push_back(i);
    if (points.empty()) return;
    // The point farthest from the party the animal runs from, scored by the negative distance; a random
    // point stands when none scores below the start.
    int flight = points[engine::Random::Range(0, static_cast<int>(points.size()))];
    // Scores are zero or below, so the first point already beats this start. Of points 3 and 8
    // units away, -8 is the lower score and the farther point wins.
    float best = 999.0f;
    for (int i : points) {
        const float score = -engine::Vector3::Distance(Flat(_positions[i]->Position()), Flat(position));
        if (score < best) {
            best = score;
            flight = i;
        }
    }
    _currentPosIndex = flight;
    engine::Ref<AnimalBehaviour> self(this);
    MoveTo(_positions[flight]->Position(), [self] {
        AnimalBehaviour* animal = self.Get();
        if (!animal) return;
        // Looked at on arrival, since the trough and the pen may have changed during the run. The
        // animal eats again only if it is not full, a portion is left and the pen allows it.
        FeedingTrough* trough = animal->_targetFeedingTrough.Get();
        AnimalFarmBehaviour* farm = animal->_currentFarm.Get();
        if (animal->_hunger < 1.0f && trough && farm && trough->FoodAmount >= animal->_feedingAmountPerAnim &&
            farm->AnimalsAllowedToEat())
            animal->FeedUp();
        else
            animal->StartWander();
    });
}

void AnimalBehaviour::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.Other) return;
    const engine::SceneObject& other = collision.GameObject();
    // Bumping into another animal sends this one to the point farthest from it; contacts on other
    // layers are ignored.
    if (other.Layer() == engine::Layers::NameToLayer("Animal")) RunFrom(other.GetTransform().Position());
}

}  // namespace game
