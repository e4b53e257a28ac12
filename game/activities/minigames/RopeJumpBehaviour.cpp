/*
 * Runs the rope-jump spot from its plot's opening to the end of a run. A run glides avatar and
 * handles into place and only then listens for taps; a tap starts one jump and stops listening,
 * and the jump's end event either listens again or ends the run. Swing events burn calories
 * independently of that alternation. The limit and the exit button finish through the same stop
 * method, which puts back the handles, the camera and the avatar's movement.
 */
#include "game/activities/minigames/RopeJumpBehaviour.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rendering/RopeActor.h"
#include "engine/rendering/RopeSolver.h"
#include "foundation/device/ZanVibrationController.h"
#include "foundation/scheduling/CoroutineController.h"
#include "game/activities/minigames/MiniGameController.h"
#include "game/activities/minigames/RapidTapPacer.h"
#include "game/activities/minigames/SubscribeOnce.h"
#include "game/core/assets/AssetController.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/flow/GameController.h"
#include "game/core/input/InputController.h"
#include "game/core/plots/GridBehaviour.h"
#include "game/screens/guidance/TutorialController.h"
#include "game/screens/hud/MiniGameBar.h"
#include "game/screens/hud/MiniGameStartUIElement.h"
#include "game/world/avatar/AnimationBehaviour.h"
#include "game/world/avatar/AnimationEvents.h"
#include "game/world/avatar/MovementBehaviour.h"
#include "game/world/avatar/Player.h"
#include "game/world/feedback/RandomCoinController.h"

namespace game {

namespace {

void SetShown(engine::SceneObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// Covers a share of what is left at each call, so the motion slows towards the target and does not
// land exactly on it. Callers repeat it in steps against a target that may itself move.
void Glide(engine::Transform& t, engine::Vector3 position, engine::Quaternion rotation, float fraction) {
    t.SetPosition(engine::Vector3::Slerp(t.Position(), position, fraction));
    t.SetRotation(engine::Quaternion::Slerp(t.Rotation(), rotation, fraction));
}

}  // namespace

// Null without an avatar or its animations, so each caller tests the result.
AnimationBehaviour* RopeJumpBehaviour::Animations() const {
    game::Player* player = Player();
    return player ? player->Animations() : nullptr;
}

MiniGameController* RopeJumpBehaviour::Dispatcher() const {
    game::Player* player = Player();
    return player ? player->MiniGames.Get() : nullptr;
}

// Records what later steps depend on: the handles' world poses before any run moves them, and the
// ground parent before the grid check may lift the spot out of it.
void RopeJumpBehaviour::Awake() {
    BaseMiniGameBehaviour::Awake();
    if (engine::Transform* left = _leftHandle.Get()) {
        leftRestPosition_ = left->Position();
        leftRestRotation_ = left->Rotation();
    }
    if (engine::Transform* right = _rightHandle.Get()) {
        rightRestPosition_ = right->Position();
        rightRestRotation_ = right->Rotation();
    }
    ropeColliderWorld_ = engine::SceneObject::FindObjectOfType<engine::RopeColliderWorld>(true);
    _parentGrid = Object().GetComponentInParent<GridBehaviour>(true);
    _parentGround = GetTransform().Parent();

    // The callback may come after the spot is gone, so it holds a Ref and tests it instead of
    // capturing the bare pointer.
    engine::Ref<RopeJumpBehaviour> self(this);
    if (GameController* game = GameController::Instance())
        game->DoAfterInitialized([self] {
            if (RopeJumpBehaviour* spot = self.Get()) spot->GameInitialized();
        });
    CheckGridStatus();
}

// The tap and animation events are shared and not owned by the spot, so its handlers come off
// before it goes. The plot's event is left only if it was joined.
void RopeJumpBehaviour::OnDestroy() {
    if (engine::RopeColliderWorld* world = ropeColliderWorld_.Get()) engine::SceneObject::Destroy(*world);
    ropeColliderWorld_.Reset();
    if (GridBehaviour* grid = _parentGrid.Get(); grid && gridPreparedSubscribed_)
        grid->GridPrepared().Unsubscribe(this, &RopeJumpBehaviour::OnGridPrepared);
    gridPreparedSubscribed_ = false;
    RemoveHandlers();
}

// A spot without a plot counts as open. The solver object is not touched here; ShowSpot switches
// it on for open and newly opened plots alike.
void RopeJumpBehaviour::CheckGridStatus() {
    GridBehaviour* grid = _parentGrid.Get();
    const bool open = !grid || grid->IsOpen();
    SetShown(_rope.Get(), open);
    SetShown(_miniGameCircle.Get(), open);
    if (open) {
        if (engine::Transform* ground = _parentGround.Get()) GetTransform().SetParent(ground);
        return;
    }
    // Out of the closed plot's ground, which is switched off until the plot opens.
    engine::Transform* parent = GetTransform().Parent();
    if (engine::Transform* above = parent ? parent->Parent() : nullptr) GetTransform().SetParent(above);
}

// An open plot, or none, goes straight to the delayed showing; a closed one is waited for through
// its event. The flag prevents a second subscription and tells OnDestroy whether there is one to
// remove.
void RopeJumpBehaviour::GameInitialized() {
    GridBehaviour* grid = _parentGrid.Get();
    if (!grid || grid->IsOpen()) {
        OnGridPrepared();
        return;
    }
    if (!gridPreparedSubscribed_) {
        gridPreparedSubscribed_ = true;
        grid->GridPrepared().Subscribe(this, &RopeJumpBehaviour::OnGridPrepared);
    }
}

// Reached directly or through the plot's event. A repeated call would only schedule the same
// showing again, and that sets the same state.
void RopeJumpBehaviour::OnGridPrepared() {
    engine::Ref<RopeJumpBehaviour> self(this);
    ZantraCoroutine::CoroutineController::DoAfterGivenTime(ShowDelay, [self] {
        if (RopeJumpBehaviour* spot = self.Get()) spot->ShowSpot();
    });
}

// Undoes what CheckGridStatus did for a closed plot: the parts become visible and the spot returns
// under its ground, so that it follows the ground again.
void RopeJumpBehaviour::ShowSpot() {
    SetShown(_solverObject.Get(), true);
    SetShown(_rope.Get(), true);
    SetShown(_miniGameCircle.Get(), true);
    if (engine::Transform* ground = _parentGround.Get()) GetTransform().SetParent(ground);
}

void RopeJumpBehaviour::OnShowMiniGameStartUI(MiniGameStartUIElement* uiElement, MiniGameBar* miniGameBar) {
    BaseMiniGameBehaviour::OnShowMiniGameStartUI(uiElement, miniGameBar);
    // Stored before the null check, so a null panel also replaces the earlier one. The stop method
    // later uses this panel to show the start choice again.
    _uiElement = uiElement;
    _miniGameBar = miniGameBar;
    if (!uiElement) return;
    if (AssetController* assets = AssetController::Instance())
        uiElement->SetSprites(assets->GetMiniGameStartUISprite(MiniGames::RopeJump, -1));
    uiElement->ToggleRewardedButtonVisibility(false);
}

void RopeJumpBehaviour::StartMiniGame() {
    BaseMiniGameBehaviour::StartMiniGame();
    StartRopeJumpMiniGame();
}

// The solver and its updater are switched together, so neither is left running without the other.
void RopeJumpBehaviour::SetSolverEnabled(bool enabled) {
    if (engine::RopeSolver* solver = _solver.Get()) solver->SetEnabled(enabled);
    if (engine::RopeFixedUpdater* updater = _solverUpdater.Get()) updater->SetEnabled(enabled);
}

// A switch-off from the previous run must be cancelled first. With the default delay of 5 seconds,
// a run started 3 seconds after the last one would otherwise lose its rope simulation 2 seconds
// in.
void RopeJumpBehaviour::EnableSolver() {
    solverCancellation_.Stop();
    SetSolverEnabled(true);
}

engine::Routine RopeJumpBehaviour::DisableSolver() {
    co_await engine::WaitForSeconds(_solverCancellationDelay);
    SetSolverEnabled(false);
}

// Sets up everything except the taps, which TakePosition adds when its glide is over; tapping
// during the glide therefore does nothing. The avatar's movement is switched off here and must be
// switched on again by the stop method.
void RopeJumpBehaviour::StartRopeJumpMiniGame() {
    EnableSolver();
    if (MiniGameBar* bar = _miniGameBar.Get()) bar->TermKey = "Tutorial/skip";
    takePosition_.Stop();
    takePosition_ = engine::Routines::Start(*this, TakePosition());
    if (MiniGameController* dispatcher = Dispatcher()) dispatcher->SetCurrentMinigame(MiniGames::RopeJump);
    game::Player* player = Player();
    if (engine::VirtualCamera* camera = _vCam.Get()) {
        camera->SetLookAt(player ? &player->GetTransform() : nullptr);
        camera->SetEnabled(true);
    }
    if (AnimationBehaviour* animations = Animations()) {
        // Speed 0 holds the rope-jump clip still until the first tap sets it to 1.
        animations->SetAnimationSpeed(0.0f);
        animations->ToggleRopeJumpAnimation(true);
    }
    if (player)
        if (MovementBehaviour* movement = player->Movement()) movement->Deinitialize();
    _set = 0;
    // Stays subscribed for the whole run, unlike the tap and jump-end handlers, which take turns.
    SubscribeOnce(AnimationEvents::HandsDown(), this, &RopeJumpBehaviour::OnHandsDown);
}

// Elapsed time is counted in nominal steps, not read from a clock, so slow frames stretch the
// glide instead of cutting steps. About 50 steps of one tenth leave 0.9 to the power of 50,
// roughly half a percent, of the avatar's turn.
engine::Routine RopeJumpBehaviour::TakePosition() {
    positionSteps_ = 0;
    float elapsed = 0.0f;
    co_await engine::WaitForSeconds(StepInterval);
    while (true) {
        game::Player* player = Player();
        AnimationBehaviour* animations = Animations();
        if (player) {
            engine::Transform& avatar = player->GetTransform();
            // Without a stand point the avatar keeps its place and only turns.
            const engine::Vector3 stand = _startPos ? _startPos->Position() : avatar.Position();
            Glide(avatar, stand, engine::Quaternion::Euler(JumpFacing), PositionFraction);
        }
        // Looked up anew at each step, since the avatar may go between waits and the hands move
        // with it.
        engine::Transform* leftBone = animations ? animations->LeftRopeBone.Get() : nullptr;
        engine::Transform* rightBone = animations ? animations->RightRopeBone.Get() : nullptr;
        if (_leftHandle && leftBone)
            Glide(*_leftHandle, leftBone->Position(), leftBone->Rotation(), PositionFraction);
        if (_rightHandle && rightBone)
            Glide(*_rightHandle, rightBone->Position(), rightBone->Rotation(), PositionFraction);
        ++positionSteps_;
        elapsed += StepInterval;
        if (elapsed >= PositionDuration) {
            // From here the handles follow the hand bones as children, so no further gliding is
            // needed.
            if (_leftHandle && leftBone) _leftHandle->SetParent(leftBone);
            if (_rightHandle && rightBone) _rightHandle->SetParent(rightBone);
            if (MiniGameBar* bar = _miniGameBar.Get()) {
                bar->Object().SetActive(true);
                RapidTapPacer::ShowCount(bar, 0, _setLimit);
            }
            SubscribeOnce(InputController::Tapped(), this, &RopeJumpBehaviour::OnTap);
            co_return;
        }
        co_await engine::WaitForSeconds(StepInterval);
    }
}

// Removes itself first, so more taps during the jump are not counted; OnRopeJumpEnd subscribes it
// again if jumps remain.
void RopeJumpBehaviour::OnTap(engine::Vector3 /*position*/) {
    InputController::Tapped().Unsubscribe(this, &RopeJumpBehaviour::OnTap);
    ZantraVibration::ZanVibrationController::Vibrate(ZantraVibration::Models::VibrationIntensity::Normal);
    if (AnimationBehaviour* animations = Animations()) {
        animations->SetAnimationSpeed(1.0f);
        animations->TriggerRopeJumpStartAnimation();
    }
    // Counted at the tap, not at the landing. With a limit of 5 the bar reads 5/5 as the fifth
    // jump starts, and the run ends only when that jump does.
    ++_set;
    RapidTapPacer::ShowCount(_miniGameBar.Get(), _set, _setLimit);
    SubscribeOnce(AnimationEvents::RopeJumpEnd(), this, &RopeJumpBehaviour::OnRopeJumpEnd);
}

// Driven by the clip's event, not by taps, so calories, the push on the rope and the coin chance
// follow the swings that are really played.
void RopeJumpBehaviour::OnHandsDown() {
    if (CalorieController* calories = CalorieController::Instance())
        calories->BurnCalorie(calories->CalculateBurnAmount(MiniGames::RopeJump) * SwingBurnFactor);
    if (engine::RopeActor* rope = _ropeBody.Get())
        rope->AddForce(engine::Vector3{0.0f, 0.0f, 1.0f} * SwingImpulse, engine::ForceMode::Impulse);
    RandomCoinController::TryForCoinWithChance(SwingCoinChance, true);
}

void RopeJumpBehaviour::OnRopeJumpEnd() {
    if (engine::RopeActor* rope = _ropeBody.Get())
        rope->AddForce(engine::Vector3{0.0f, -1.0f, 0.0f} * LandingVelocityChange,
                       engine::ForceMode::VelocityChange);
    engine::Log::Info("OnRopeJumpEnd");
    // Leaves the event before deciding what comes next; the next tap subscribes again for its own
    // jump.
    AnimationEvents::RopeJumpEnd().Unsubscribe(this, &RopeJumpBehaviour::OnRopeJumpEnd);
    if (_set >= _setLimit)
        StopRopeJumpMiniGame();
    else
        SubscribeOnce(InputController::Tapped(), this, &RopeJumpBehaviour::OnTap);
}

void RopeJumpBehaviour::Stop() {
    StopRopeJumpMiniGame();
}

// May come at any stage of a run, even during the glide, so it clears up after all of them. The
// delayed switch-off is a routine of this component and is started only while its object is
// active.
void RopeJumpBehaviour::StopRopeJumpMiniGame() {
    // A switch-off already pending goes on; the simulation stops that long after the first of the ends.
    if (!solverCancellation_.IsRunning() && Object().ActiveInHierarchy())
        solverCancellation_ = engine::Routines::Start(*this, DisableSolver());
    // A glide still under way would otherwise take the handles and the taps after the run.
    takePosition_.Stop();
    if (MiniGameController* dispatcher = Dispatcher()) dispatcher->SetCurrentMinigame(MiniGames::None);
    if (engine::VirtualCamera* camera = _vCam.Get()) camera->SetEnabled(false);

    // The handles leave the hand bones and return under the rope, then take the world poses saved
    // in Awake. Left on the bones they would go on moving with the avatar. Without a rope object
    // they get no parent.
    engine::Transform* rope = _rope ? &_rope->GetTransform() : nullptr;
    if (engine::Transform* left = _leftHandle.Get()) {
        left->SetParent(rope);
        left->SetPositionAndRotation(leftRestPosition_, leftRestRotation_);
    }
    if (engine::Transform* right = _rightHandle.Get()) {
        right->SetParent(rope);
        right->SetPositionAndRotation(rightRestPosition_, rightRestRotation_);
    }
    if (MiniGameBar* bar = _miniGameBar.Get()) bar->Object().SetActive(false);

    if (MiniGameStartUIElement* panel = _uiElement.Get()) panel->OnShowMiniGameStartUI(this);

    if (game::Player* player = Player())
        if (MovementBehaviour* movement = player->Movement()) movement->Initialize();
    AnimationBehaviour* animations = Animations();
    // Before the rope-jump state is switched off, so a start trigger set by the last tap but not
    // yet used does not carry over into the next run.
    if (animations) animations->ResetTriggers();
    RemoveHandlers();
    if (animations) animations->ToggleRopeJumpAnimation(false);
    if (TutorialController* tutorials = TutorialController::Instance()) tutorials->StopActiveTutorial();
    EndMiniGame();
}

// Removes all three whatever the stage. Some may not be subscribed at that moment, which
// SubscribeOnce relies on being harmless as well.
void RopeJumpBehaviour::RemoveHandlers() {
    InputController::Tapped().Unsubscribe(this, &RopeJumpBehaviour::OnTap);
    AnimationEvents::RopeJumpEnd().Unsubscribe(this, &RopeJumpBehaviour::OnRopeJumpEnd);
    AnimationEvents::HandsDown().Unsubscribe(this, &RopeJumpBehaviour::OnHandsDown);
}

}  // namespace game
