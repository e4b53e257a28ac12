#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

// The avatar's clip events, turned into events that the activities and rage mode pace themselves by. The
// clips call the handlers below by name. Because a clip event can fire twice in quick succession (blended
// or re-entered states), the fifteen process-wide events share one lock: any of them drops every other
// one that arrives within the next 0.05 s of real time. The two instance events ignore the lock.
class AnimationEvents : public engine::Behaviour {
  public:
    static constexpr float LockDuration = 0.05f;

    static engine::Event<>& SportStartAnimationEnded();
    static engine::Event<>& SportAnimationEnded();
    static engine::Event<>& SportEndAnimationEnded();
    static engine::Event<>& ThatPoint();
    static engine::Event<>& BarbellUpped();
    static engine::Event<>& BarbellEnded();
    static engine::Event<>& Hit();
    static engine::Event<>& TreeHold();
    static engine::Event<>& TreeShake();
    static engine::Event<>& WateringEnded();
    static engine::Event<>& JumpedDown();
    static engine::Event<>& GoingDown();
    static engine::Event<>& RopeJumpEnd();
    static engine::Event<>& HandsDown();
    static engine::Event<>& RageModeAnimationEnded();

    engine::Event<>& HarvestTrailTrigger() { return harvestTrailTrigger_; }
    engine::Event<>& FeedingAnimTriggered() { return feedingAnimTriggered_; }

    // The clip events.
    void SportStartAnimationEnd() { RaiseLocked(SportStartAnimationEnded()); }
    void SportAnimationEnd() { RaiseLocked(SportAnimationEnded()); }
    void SportEndAnimationEnd() { RaiseLocked(SportEndAnimationEnded()); }
    void OnThatPoint() { RaiseLocked(ThatPoint()); }
    void BarbellUp() { RaiseLocked(BarbellUpped()); }
    void BarbellEnd() { RaiseLocked(BarbellEnded()); }
    void OnHit() { RaiseLocked(Hit()); }
    void OnTreeHold() { RaiseLocked(TreeHold()); }
    void OnTreeShake() { RaiseLocked(TreeShake()); }
    void OnWateringEnd() { RaiseLocked(WateringEnded()); }
    void OnJumpedDown() { RaiseLocked(JumpedDown()); }
    void OnGoingDown() { RaiseLocked(GoingDown()); }
    void OnRopeJumpEnd() { RaiseLocked(RopeJumpEnd()); }
    void OnHandsDown() { RaiseLocked(HandsDown()); }
    void OnRageModeAnimationEnded() { RaiseLocked(RageModeAnimationEnded()); }
    void OnHarvestTrailTrigger() { harvestTrailTrigger_.Raise(); }
    void OnFeedingAnimTrigger() { feedingAnimTriggered_.Raise(); }

    bool IsLocked() const { return _lockEvents; }

    AnimationEvents();

  private:
    // Drops the event while locked; otherwise locks for LockDuration of real time and raises it.
    void RaiseLocked(engine::Event<>& event);

    bool _lockEvents = false;
    engine::Event<> harvestTrailTrigger_;
    engine::Event<> feedingAnimTriggered_;
};

}  // namespace game
