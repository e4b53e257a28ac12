#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "game/activities/minigames/BaseMiniGameBehaviour.h"

namespace engine {
class VirtualCamera;
}

namespace game {

class AnimationBehaviour;
class MiniGameController;

// The climbing wall. At a start the avatar's model goes to the foot of the wall and climbs it on the climb
// clip's own motion; taps speed the climb up and the speed decays by itself, and calories burn in
// proportion to it. At the top the model climbs over, jumps down and lands beyond the wall, which ends the
// run. A climb cannot be abandoned: the bar's exit button is hidden while it lasts.
class WallClimbBehaviour : public BaseMiniGameBehaviour {
  public:
    static constexpr float StepInterval = 0.02f;
    static constexpr float PositionFraction = StepInterval * 4.0f;
    static constexpr float LandingFraction = StepInterval * 7.0f;
    static constexpr float PositionDuration = 1.0f;
    static constexpr float TapSpeedGain = 0.5f;
    static constexpr float DecayInterval = 0.1f;
    static constexpr float DecayStep = 0.1f;
    static constexpr float BurnInterval = 0.1f;
    // At full speed half of a climb's amount burns per second.
    static constexpr float BurnShare = 0.5f;
    static constexpr float TapCoinChance = 1.0f;
    // The landing's final snap waits for the jump's last frame.
    static constexpr float SnapDelay = 0.1f;
    // The animation may play up to twice as fast as the stored speed.
    static constexpr float MaxAnimationSpeed = 2.0f;

    // Scene data.
    engine::Ref<engine::Transform> _startPos;
    engine::Ref<engine::Transform> _topPos;
    engine::Ref<engine::Transform> _endPos;
    engine::Ref<engine::VirtualCamera> _vCam;

    std::string RewardedReason() const override { return "WallClimb"; }
    MiniGames MiniGameType() const override { return MiniGames::WallClimb; }
    bool HaveRageMode() const override { return false; }

    void StartMiniGame() override;
    // The landing: the spot's own end, then the base end.
    void EndMiniGame() override;
    void OnShowMiniGameStartUI(MiniGameStartUIElement* uiElement, MiniGameBar* miniGameBar) override;

    float Speed() const { return _speedValue; }
    // The stored speed within [0, 1]; the animation plays at the same value within [0, 2].
    void SetSpeed(float value);
    bool GameInProgress() const { return _gameInProgress; }
    // The model's place under the avatar, to which it lands back.
    engine::Vector3 ModelLocalPosition() const { return modelLocalPosition_; }
    int PositionSteps() const { return positionSteps_; }
    int LandingSteps() const { return landingSteps_; }

    void Start() override;
    void Update() override;

  protected:
    void OnDestroy() override;

  private:
    void StartClimb();
    engine::Routine TakePosition();
    engine::Routine LandingPosition();
    engine::Routine AnimationSlower();
    engine::Routine CalorieBurner();
    void OnTap(engine::Vector3 position);
    void OnGoingDown();
    void ReachTop();
    void RemoveHandlers();
    AnimationBehaviour* Animations() const;
    MiniGameController* Dispatcher() const;

    engine::Ref<MiniGameBar> _miniGameBar;
    engine::Ref<engine::Transform> _playerMeshTransform;
    engine::Vector3 modelLocalPosition_{0.0f, -1.0f, 0.0f};
    float _startToTopDistance = 0.0f;
    bool _gameInProgress = false;
    float _speedValue = 0.0f;
    int positionSteps_ = 0;
    int landingSteps_ = 0;
    engine::RoutineHandle takePosition_;
    engine::RoutineHandle landing_;
    engine::RoutineHandle _animationSlower;
    engine::RoutineHandle _calorieBurner;
};

}  // namespace game
