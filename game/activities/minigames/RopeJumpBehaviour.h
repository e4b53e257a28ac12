#pragma once

#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "game/activities/minigames/BaseMiniGameBehaviour.h"

namespace engine {
class RopeActor;
class RopeColliderWorld;
class RopeFixedUpdater;
class RopeSolver;
class VirtualCamera;
}  // namespace engine

namespace game {

class AnimationBehaviour;
class GridBehaviour;
class MiniGameController;

// The skipping-rope spot, shown once its plot is open. At a start the avatar glides to the stand point
// while the rope's handles glide into its hands; then every tap is one jump, every swing of the rope burns,
// and a run has `_setLimit` jumps. The rope's simulation runs only from a run's start until
// `_solverCancellationDelay` seconds after its end.
class RopeJumpBehaviour : public BaseMiniGameBehaviour {
  public:
    static constexpr float StepInterval = 0.02f;
    // Share of the remaining way covered by each positioning step.
    static constexpr float PositionFraction = StepInterval * 5.0f;
    static constexpr float PositionDuration = 1.0f;
    // The plot's opening animation comes first.
    static constexpr float ShowDelay = 0.3f;
    static constexpr float SwingBurnFactor = 1.5f;
    static constexpr float SwingImpulse = 50.0f;
    static constexpr float LandingVelocityChange = 20.0f;
    static constexpr float SwingCoinChance = 7.5f;
    static constexpr engine::Vector3 JumpFacing{0.0f, 180.0f, 0.0f};

    // Scene data.
    engine::Ref<engine::SceneObject> _rope;
    engine::Ref<engine::Transform> _startPos;
    engine::Ref<engine::Transform> _leftHandle;
    engine::Ref<engine::Transform> _rightHandle;
    engine::Ref<engine::RopeActor> _ropeBody;
    engine::Ref<engine::RopeSolver> _solver;
    engine::Ref<engine::RopeFixedUpdater> _solverUpdater;
    engine::Ref<engine::SceneObject> _solverObject;
    engine::Ref<engine::VirtualCamera> _vCam;
    engine::Ref<engine::SceneObject> _miniGameCircle;
    float _solverCancellationDelay = 5.0f;
    int _setLimit = 5;

    std::string RewardedReason() const override { return "RopeJump"; }
    MiniGames MiniGameType() const override { return MiniGames::RopeJump; }
    bool HaveRageMode() const override { return false; }

    void Awake() override;
    void StartMiniGame() override;
    void OnShowMiniGameStartUI(MiniGameStartUIElement* uiElement, MiniGameBar* miniGameBar) override;
    // The HUD's exit button, through the dispatcher.
    void Stop();

    int Set() const { return _set; }
    bool IsTakingPosition() const { return takePosition_.IsRunning(); }
    bool IsSolverSwitchOffPending() const { return solverCancellation_.IsRunning(); }
    // The number of positioning steps the last glide took.
    int PositionSteps() const { return positionSteps_; }

  protected:
    void OnDestroy() override;

  private:
    void CheckGridStatus();
    void GameInitialized();
    void OnGridPrepared();
    void ShowSpot();
    void StartRopeJumpMiniGame();
    void StopRopeJumpMiniGame();
    void EnableSolver();
    void SetSolverEnabled(bool enabled);
    engine::Routine DisableSolver();
    engine::Routine TakePosition();
    void OnTap(engine::Vector3 position);
    void OnHandsDown();
    void OnRopeJumpEnd();
    void RemoveHandlers();
    AnimationBehaviour* Animations() const;
    MiniGameController* Dispatcher() const;

    engine::Ref<MiniGameStartUIElement> _uiElement;
    engine::Ref<MiniGameBar> _miniGameBar;
    engine::Ref<GridBehaviour> _parentGrid;
    engine::Ref<engine::Transform> _parentGround;
    engine::Ref<engine::RopeColliderWorld> ropeColliderWorld_;
    bool gridPreparedSubscribed_ = false;
    int _set = 0;
    int positionSteps_ = 0;
    engine::Vector3 leftRestPosition_;
    engine::Quaternion leftRestRotation_;
    engine::Vector3 rightRestPosition_;
    engine::Quaternion rightRestRotation_;
    engine::RoutineHandle takePosition_;
    engine::RoutineHandle solverCancellation_;
};

}  // namespace game
