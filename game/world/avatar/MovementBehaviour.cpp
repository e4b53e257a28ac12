/*
 * Turns press events into a drag vector and, once per physics step, into a turn and a forward step
 * of the avatar. The press handlers only record positions and flags; FixedUpdate does the moving,
 * and CountWalkingDistance reads the same two positions in a routine of its own. The hold event is
 * subscribed from a press until its release or until the component is disabled. Adverts switch
 * movement through the same Initialize and Deinitialize that other code calls, and
 * _movementEnabled is the flag that the drag handlers and the distance count obey.
 */
#include "game/world/avatar/MovementBehaviour.h"

#include <algorithm>

#include "ads/controller/ZanAdController.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"
#include "foundation/device/InternetConnectionController.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/input/InputController.h"
#include "game/core/player/PlayerData.h"
#include "game/screens/hud/MovementIndicatorBehaviour.h"
#include "game/world/avatar/AnimationBehaviour.h"
#include "game/world/avatar/Player.h"

namespace game {

namespace {

using ZantraAds::ZanAdController;

// The scooter covers three times the ground per physics step.
constexpr float kScooterDistanceFactor = 3.0f;
// Drags shorter than this (in pixels) neither turn nor move the avatar.
constexpr float kMinimumDrag = 1.0f;
// The probe at the obstacle ray's end: a point, all but.
constexpr float kProbeRadius = 0.01f;
constexpr float kProbeHeight = 0.5f;

engine::Event<>& InitializedEvent() {
    static engine::ProcessLocal<engine::Event<>> event;
    return *event;
}

}  // namespace

engine::Event<>& MovementBehaviour::Initialized() {
    return InitializedEvent();
}

void MovementBehaviour::Awake() {
    _player = Object().GetComponent<Player>();
    _body = Object().GetComponent<engine::Rigidbody>();
    // The layer is read once; IsObstacleAhead compares against this copy, so a later layer change
    // on the object is not noticed.
    _playerLayer = Object().Layer();
}

void MovementBehaviour::OnEnable() {
    Subscribe();
    // OnEnable can run many times, and a second counter beside the first would add the distance
    // twice.
    if (!_walkingDistance.IsRunning())
        _walkingDistance = engine::Routines::Start(*this, CountWalkingDistance());
}

void MovementBehaviour::OnDisable() {
    Unsubscribe();
}

void MovementBehaviour::Subscribe() {
    // The flag keeps subscriptions and removals paired, so repeated calls change nothing.
    if (_subscribed) return;
    _subscribed = true;
    ZanAdController::AdStarted().Subscribe(this, &MovementBehaviour::Deinitialize);
    ZanAdController::AdFinished().Subscribe(this, &MovementBehaviour::Initialize);
    InputController::PressOccured().Subscribe(this, &MovementBehaviour::OnPressOccured);
    InputController::PressCancelled().Subscribe(this, &MovementBehaviour::OnPressCancelled);
}

void MovementBehaviour::Unsubscribe() {
    if (!_subscribed) return;
    _subscribed = false;
    ZanAdController::AdStarted().Unsubscribe(this, &MovementBehaviour::Deinitialize);
    ZanAdController::AdFinished().Unsubscribe(this, &MovementBehaviour::Initialize);
    InputController::PressOccured().Unsubscribe(this, &MovementBehaviour::OnPressOccured);
    InputController::PressCancelled().Unsubscribe(this, &MovementBehaviour::OnPressCancelled);
    // Once the release event is no longer heard, nothing else would end the hold subscription.
    UnsubscribeHold();
}

void MovementBehaviour::SubscribeHold() {
    // A second press without a release in between must not add the handler again.
    if (_holdSubscribed) return;
    _holdSubscribed = true;
    InputController::PressContinues().Subscribe(this, &MovementBehaviour::OnPressContinues);
}

void MovementBehaviour::UnsubscribeHold() {
    if (!_holdSubscribed) return;
    _holdSubscribed = false;
    InputController::PressContinues().Unsubscribe(this, &MovementBehaviour::OnPressContinues);
}

// ---- switching

void MovementBehaviour::Initialize(AdFormat, AdUserResult) {
    _movementEnabled = true;
    if (IndicatorActive)
        if (MovementIndicatorBehaviour* indicator = Indicator.Get()) indicator->Initialize();
    engine::Log::Info("Movement activated");
    // Raised last, so listeners find the flag set and the indicator already initialised.
    Initialized().Raise();
}

void MovementBehaviour::Deinitialize(AdFormat) {
    // The drag positions and the hold subscription stay as they are. If the finger is still down
    // when movement returns, the next hold event resumes the drag from its original start.
    _movementEnabled = false;
    if (IndicatorActive)
        if (MovementIndicatorBehaviour* indicator = Indicator.Get()) indicator->Deinitialize();
    SetRunning(false);
    IsPlayerRunning = false;
    engine::Log::Info("Movement deactivated");
}

void MovementBehaviour::Reinitialize() {
    Deinitialize();
    Initialize();
}

void MovementBehaviour::OnApplicationFocus(bool focused) {
    if (focused) Initialize();
}

void MovementBehaviour::MoveToPos(engine::Vector3 pos, float duration,
                                  std::function<void()> moveEndedCallback) {
    engine::Transform& t = GetTransform();
    // The target's height is replaced by the avatar's own, so it turns without tilting up or down.
    t.LookAt({pos.x, t.Position().y, pos.z});
    SetRunning(true);
    engine::Rigidbody* body = _body.Get();
    if (!body) return;
    // The avatar may be gone when the tween completes; the callback still runs then, and only the
    // animation change is skipped.
    engine::Ref<MovementBehaviour> self(this);
    engine::Tweens::BodyMove(*body, pos, duration)
        .OnComplete([self, callback = std::move(moveEndedCallback)] {
            if (callback) callback();
            if (MovementBehaviour* movement = self.Get()) movement->SetRunning(false);
        });
}

// ---- drag input

void MovementBehaviour::OnPressOccured(engine::Vector3 position) {
    _startPosition = position;
    SubscribeHold();
}

void MovementBehaviour::OnPressContinues(engine::Vector3 position) {
    // While movement is off the finger is not followed, so a hold cannot set IsPlayerRunning
    // again.
    if (!_movementEnabled) return;
    _pressPosition = position;
    IsPlayerRunning = true;
}

void MovementBehaviour::OnPressCancelled(engine::Vector3 position) {
    // Every release ends the drag, also one while movement is off: positions left apart would count
    // walking distance with no finger down once movement is back on.
    _startPosition = position;
    _pressPosition = position;
    UnsubscribeHold();
    if (!_movementEnabled) return;
    IsPlayerRunning = false;
    SetRunning(false);
}

// ---- each physics step

void MovementBehaviour::FixedUpdate() {
    // Comes before the drag checks, so a speed effect is taken up even while the avatar stands
    // still.
    ApplyPendingSpeedEffect();
    if (!IsPlayerRunning) return;
    const engine::Vector3 delta = _pressPosition - _startPosition;
    const float m = delta.Magnitude();
    // This also keeps the divisions by m below away from zero.
    if (m < kMinimumDrag) return;

    AnimationBehaviour* animations = _player ? _player->Animations() : nullptr;
    if (IsRidingScooter()) {
        if (animations) animations->ToggleScooter(true);
    } else {
        SetRunning(true);
    }
    // The drag's screen y becomes world z. A drag of (30, 40) has length 50 and gives the
    // direction (0.6, 0.8).
    const float dirX = delta.x / m;
    const float dirZ = delta.y / m;
    // The measure is the squared length, so speed grows quadratically up to the cap: with the
    // default 100, a drag of 5 pixels gives 25, a quarter of full speed, and 10 pixels or more
    // give all of it.
    const float d = std::min(m * m, MaximumInputRange);
    const float fatness = FatnessFactor();
    const float fitness = FitnessFactor();
    // Uses the same factors as the step below, so the animation's pace changes with the ground
    // speed.
    if (animations) animations->SetAnimationSpeed(fatness * fitness * 1.2f);

    engine::Transform& t = GetTransform();
    const engine::Vector3 position = t.Position();
    if (!IsObstacleAhead()) {
        // The step follows the current facing, since the turn comes afterwards. With the default
        // settings, a full drag and both factors at 1, it is 10 * 0.01 * 1.2 = 0.12 units per
        // physics step.
        const engine::Vector3 step =
            t.Forward() * (d * MovementSpeed / MaximumInputRange) * (fatness * 0.01f * fitness * 1.2f);
        if (engine::Rigidbody* body = _body.Get())
            body->MovePosition(position + step);
        else
            t.SetPosition(position + step);
    }
    // The turn happens even when the way is blocked; otherwise an avatar facing a wall could not
    // be steered away from it.
    t.LookAt(position + engine::Vector3{dirX, 0.0f, dirZ});
}

void MovementBehaviour::ApplyPendingSpeedEffect() {
    Player* player = _player.Get();
    if (!player) return;
    float multiplier = 1.0f;
    if (!player->ActiveSpecialEffects.TryGetValue(SpecialEffects::Speed, multiplier)) return;
    // The multiplier goes into the speed itself and the effect is then removed, since leaving it
    // would multiply the speed again at each physics step. A multiplier of 1.5 takes 10 to 15
    // once.
    MovementSpeed *= multiplier;
    player->ActiveSpecialEffects.Remove(SpecialEffects::Speed);
}

bool MovementBehaviour::IsRidingScooter() const {
    const Player* player = _player.Get();
    return player && player->IsRidingScooter();
}

float MovementBehaviour::FatnessFactor() const {
    const CalorieController* calories = CalorieController::Instance();
    // An emptier meter means a faster avatar: with the defaults, a fill of 0 gives 1.0, 0.5 gives
    // 0.9 and 1 gives 0.8. Without a controller the meter counts as empty.
    const float fill = calories ? calories->CaloriePercentage() : 0.0f;
    return MinimumFatnessMultiplier +
           (MaximumFatnessMultiplier - MinimumFatnessMultiplier) * std::clamp(1.0f - fill, 0.0f, 1.0f);
}

float MovementBehaviour::FitnessFactor() const {
    const CalorieController* calories = CalorieController::Instance();
    // Only the upper half of the meter matters: with the defaults, a fill of 0.5 or less gives
    // 1.0, 0.75 gives 1.04 and 1 gives 1.08. Without a controller the minimum applies.
    const float fill = calories ? calories->EnergyPercentage() : 0.0f;
    return MinimumFitnessMultiplier +
           (MaximumFitnessMultiplier - MinimumFitnessMultiplier) * std::clamp(2.0f * fill - 1.0f, 0.0f, 1.0f);
}

bool MovementBehaviour::IsObstacleAhead() const {
    const engine::Transform& t = GetTransform();
    const engine::Vector3 forward = t.Forward();
    // Triggers, colliders on the avatar's own object and layers set to ignore the avatar's layer
    // do not stop it.
    const auto blocks = [&](const engine::Collider* other) {
        return other && !other->IsTrigger && &other->Object() != &Object() &&
               !engine::Physics::GetIgnoreLayerCollision(other->Object().Layer(), _playerLayer);
    };
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(t.Position(), forward, hit, CollisionRayDistance)) {
        const engine::Collider* other = hit.HitCollider;
        if (!other) return false;
        // A solid hit settles the question by itself; the probe below runs only when the ray met
        // nothing or met a trigger.
        if (!other->IsTrigger) return blocks(other);
    }
    // The ray sees no collider it starts in or grazes, nor one behind a trigger it meets first (a plot's
    // buy area reaches over the walls at its edge), and the avatar is moved without a physical body: so
    // the end of the ray, knee-high and clear of the ground, must not lie inside a wall either, or a
    // shallow slide along a wall ends in it and then through it.
    const engine::Vector3 ahead =
        t.Position() + forward * CollisionRayDistance + engine::Vector3{0.0f, kProbeHeight, 0.0f};
    // Colliders on objects beneath the avatar in the hierarchy move along with it and must not
    // block it.
    for (const engine::Collider* other : engine::Physics::OverlapSphere(ahead, kProbeRadius))
        if (blocks(other) && !other->GetTransform().IsChildOf(t)) return true;
    return false;
}

void MovementBehaviour::SetRunning(bool running) {
    // Does nothing until the player has found its animation component, which happens in
    // Player::Start.
    if (_player)
        if (AnimationBehaviour* animations = _player->Animations()) animations->ToggleRunAnimation(running);
}

engine::Routine MovementBehaviour::CountWalkingDistance() {
    while (true) {
        // Waiting comes first so that each continue below still yields; a skipped step would
        // otherwise loop without end.
        co_await engine::WaitForPhysicsStep();
        if ((_pressPosition - _startPosition).Magnitude() <= 0.0f || !_movementEnabled) continue;
        if (!ZantraUtils::InternetConnectionController::HasConnection()) continue;
        const float factor = IsRidingScooter() ? kScooterDistanceFactor : 1.0f;
        PlayerData& data = PlayerData::Instance();
        // The distance is really time spent dragging, whatever the speed or any obstacle: at a
        // physics step of 0.02 s, 50 steps add 1 on foot and 3 on the scooter.
        data.SetWalkingDistance(data.WalkingDistance() + engine::Time::FixedDeltaTime() * factor);
    }
}

}  // namespace game
