#pragma once

#include <functional>

#include "ads/engine/AdResults.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/routine/Routine.h"
#include "foundation/device/AdFormat.h"

namespace game {

class MovementIndicatorBehaviour;
class Player;

// Steers the avatar by a drag: a finger put down anywhere outside the interface and dragged turns the
// avatar toward the drag and walks it forward, faster for a longer drag (up to a cap) and scaled by the
// calorie meter (fatness) and the energy meter (fitness). It counts the walking distance, can be switched
// off and on by adverts, activities and screens, and can walk the avatar to a point.
class MovementBehaviour : public engine::Behaviour {
  public:
    using AdFormat = ZantraUtils::Models::AdFormat;
    using AdUserResult = ZantraAds::AdUserResult;

    // Raised each time movement is switched on.
    static engine::Event<>& Initialized();

    // Scene settings.
    bool IndicatorActive = true;
    engine::Ref<MovementIndicatorBehaviour> Indicator;
    // Cap of the drag measure: the squared drag length in pixels.
    float MaximumInputRange = 100.0f;
    float MovementSpeed = 10.0f;
    // Speed factors at a full and at an empty calorie meter.
    float MinimumFatnessMultiplier = 0.8f;
    float MaximumFatnessMultiplier = 1.0f;
    // Speed factors with energy at or below half and with a full energy meter.
    float MinimumFitnessMultiplier = 1.0f;
    float MaximumFitnessMultiplier = 1.08f;
    float CollisionRayDistance = 0.2f;

    // A drag is in progress while movement is on.
    bool IsPlayerRunning = false;

    bool MovementEnabled() const { return _movementEnabled; }
    // The flag alone, without the indicator, the animator or the events.
    void SetMovementEnabled(bool enabled) { _movementEnabled = enabled; }

    // Switches movement on; the arguments let it serve as the handler of an advert's end.
    void Initialize(AdFormat format = AdFormat::None, AdUserResult result = AdUserResult::Watched);
    // Switches movement off; the argument lets it serve as the handler of an advert's start.
    void Deinitialize(AdFormat format = AdFormat::None);
    void Reinitialize();
    // Faces the point at the avatar's own height, runs there in `duration` seconds through the physics
    // body, then calls back and stops the run animation.
    void MoveToPos(engine::Vector3 pos, float duration, std::function<void()> moveEndedCallback = {});

    // The drag as the input events report it, in screen pixels.
    engine::Vector3 StartPosition() const { return _startPosition; }
    engine::Vector3 PressPosition() const { return _pressPosition; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void OnApplicationFocus(bool focused) override;

  private:
    void Subscribe();
    void Unsubscribe();
    void OnPressOccured(engine::Vector3 position);
    void OnPressContinues(engine::Vector3 position);
    void OnPressCancelled(engine::Vector3 position);
    void SubscribeHold();
    void UnsubscribeHold();

    void ApplyPendingSpeedEffect();
    bool IsRidingScooter() const;
    float FatnessFactor() const;
    float FitnessFactor() const;
    bool IsObstacleAhead() const;
    void SetRunning(bool running);
    engine::Routine CountWalkingDistance();

    engine::Ref<Player> _player;
    engine::Ref<engine::Rigidbody> _body;
    int _playerLayer = 0;
    engine::Vector3 _startPosition;
    engine::Vector3 _pressPosition;
    bool _movementEnabled = false;
    bool _subscribed = false;
    bool _holdSubscribed = false;
    engine::RoutineHandle _walkingDistance;
};

}  // namespace game
