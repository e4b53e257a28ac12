#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/rendering/Renderer.h"
#include "engine/routine/Routine.h"

namespace game {

class RandomCoinController;

// The random bonus coin lying in the world, tagged "Coin". It blinks its pickup trigger so that an avatar
// standing on it touches it again, drifts out of activity areas, and shrinks away after about 15 s unless
// the avatar touches it first; then a close-up shows it and its popup offers the reward.
class RandomCoinBehaviour : public engine::Behaviour {
  public:
    using OnComplete = std::function<void(bool)>;

    static constexpr float FirstBlinkDelay = 0.9f;
    static constexpr float BlinkOffTime = 0.1f;
    static constexpr float BlinkOnTime = 0.4f;
    static constexpr float LifeTime = 15.0f;
    static constexpr float ShrinkDuration = 0.25f;
    static constexpr float HideSceneryDelay = 0.7f;
    static constexpr float PopupDelay = 1.0f;
    static constexpr float DestroyDelayAfterClose = 2.0f;
    static constexpr float NearbyRadius = 3.0f;
    static constexpr float PushStep = 0.1f;

    // Scene data.
    engine::Ref<engine::Collider> _trigger;
    engine::Ref<engine::VirtualCamera> _coinCamera;
    std::vector<std::string> _areaTags = {"WallClimb", "GymCenter", "RopeJump",  "Barbell",
                                          "Boxing",    "CandyTree", "WalkingPad"};
    int _overlapLayers = 0;

    // The coin touched a plot.
    engine::Event<>& CollisionEnterWithGrid() { return collisionEnterWithGrid_; }

    // Throws the coin off the avatar and starts its blink and expiry.
    void Initialize(RandomCoinController& controller);
    // Begins the collection once. Refused while the coin shrinks away: it is about to be gone.
    void Collect(OnComplete onComplete);
    bool IsCollected() const { return _collected; }
    // Neither collected yet nor shrinking away.
    bool CanCollect() const { return !_collected && !expiring_; }
    bool IsExpiring() const { return expiring_; }
    const std::vector<engine::Ref<engine::Renderer>>& NearbyRenderers() const { return _nearbyRenderers; }

    void OnTriggerStay(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

  private:
    engine::Routine Expire();
    void BeginShrink();
    void GatherNearbyRenderers();
    void SetNearbyRenderersEnabled(bool enabled);
    void OnCollectComplete(bool success);

    engine::Ref<RandomCoinController> _controller;
    engine::RoutineHandle _expiryRoutine;
    bool _collected = false;
    bool expiring_ = false;
    std::vector<engine::Ref<engine::Renderer>> _nearbyRenderers;
    OnComplete _onComplete;
    engine::Event<> collisionEnterWithGrid_;
};

}  // namespace game
