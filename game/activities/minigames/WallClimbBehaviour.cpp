/*
 * Runs a wall climb in which taps build up a speed that decays by itself and drives the climbing
 * clip. The avatar's model is detached and climbs alone while the avatar itself already stands at
 * the end point. Update measures the model's height for the bar and detects the top; from there
 * animation events lead through the way down and the landing, where the model rejoins the avatar,
 * to the end. Each stage subscribes the handler of the next, so their order matters.
 */
#include "game/activities/minigames/WallClimbBehaviour.h"

#include <algorithm>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Selectable.h"
#include "foundation/device/ZanVibrationController.h"
#include "foundation/scheduling/CoroutineController.h"
#include "game/activities/minigames/MiniGameController.h"
#include "game/activities/minigames/SubscribeOnce.h"
#include "game/core/assets/AssetController.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/input/InputController.h"
#include "game/screens/guidance/TutorialController.h"
#include "game/screens/hud/MiniGameBar.h"
#include "game/screens/hud/MiniGameStartUIElement.h"
#include "game/world/avatar/AnimationBehaviour.h"
#include "game/world/avatar/AnimationEvents.h"
#include "game/world/avatar/MovementBehaviour.h"
#include "game/world/avatar/Player.h"
#include "game/world/feedback/RandomCoinController.h"
#include "platform/localisation/Localisation.h"

namespace game {

namespace {

// Serves as the translation key and, when no translation is found, as the shown text itself.
constexpr const char* kClimbTerm = "Tutorial/climb";

}  // namespace

AnimationBehaviour* WallClimbBehaviour::Animations() const {
    game::Player* player = Player();
    return player ? player->Animations() : nullptr;
}

MiniGameController* WallClimbBehaviour::Dispatcher() const {
    game::Player* player = Player();
    return player ? player->MiniGames.Get() : nullptr;
}

// The avatar's first child is taken as its model, and its local position is saved before any climb
// detaches it, as the pose to land in. The start-to-top distance is vertical only and later
// divides the progress.
void WallClimbBehaviour::Start() {
    if (game::Player* player = Player()) {
        engine::Transform& avatar = player->GetTransform();
        if (avatar.ChildCount() > 0) {
            _playerMeshTransform = avatar.GetChild(0);
            modelLocalPosition_ = _playerMeshTransform->LocalPosition();
        }
    }
    if (_topPos && _startPos) _startToTopDistance = _topPos->Position().y - _startPos->Position().y;
}

void WallClimbBehaviour::OnDestroy() {
    RemoveHandlers();
}

void WallClimbBehaviour::OnShowMiniGameStartUI(MiniGameStartUIElement* uiElement, MiniGameBar* miniGameBar) {
    BaseMiniGameBehaviour::OnShowMiniGameStartUI(uiElement, miniGameBar);
    // Stored before the null check, so the bar is known even when no panel is passed.
    _miniGameBar = miniGameBar;
    if (!uiElement) return;
    if (AssetController* assets = AssetController::Instance())
        uiElement->SetSprites(assets->GetMiniGameStartUISprite(MiniGames::WallClimb, -1));
    uiElement->ToggleRewardedButtonVisibility(false);
}

// The stored speed is capped at 1 while the clip is capped separately. A value of 1.2 stores 1 but
// plays the clip at 1.2 if MaxAnimationSpeed allows it. Decay below zero ends at 0, which holds
// the clip still.
void WallClimbBehaviour::SetSpeed(float value) {
    _speedValue = std::clamp(value, 0.0f, 1.0f);
    if (AnimationBehaviour* animations = Animations())
        animations->SetAnimationSpeed(std::clamp(value, 0.0f, MaxAnimationSpeed));
}

void WallClimbBehaviour::StartMiniGame() {
    BaseMiniGameBehaviour::StartMiniGame();
    StartClimb();
}

// Switches the avatar's movement off until EndMiniGame switches it on again. The flag set here
// lets Update measure the climb until the top is reached.
void WallClimbBehaviour::StartClimb() {
    game::Player* player = Player();
    _gameInProgress = true;
    if (player)
        if (MovementBehaviour* movement = player->Movement()) movement->Deinitialize();
    if (engine::VirtualCamera* camera = _vCam.Get()) camera->SetEnabled(true);

    takePosition_.Stop();
    takePosition_ = engine::Routines::Start(*this, TakePosition());

    if (MiniGameController* dispatcher = Dispatcher()) dispatcher->SetCurrentMinigame(MiniGames::WallClimb);
    AnimationBehaviour* animations = Animations();
    if (animations) animations->ToggleClimbAnimation(true);
    // After the climb state is switched on, so the clip waits at speed 0 for the first tap.
    SetSpeed(0.0f);

    // Detached before the avatar is moved to the end point; as a child the model would be carried
    // along and miss the climb.
    if (engine::Transform* model = _playerMeshTransform.Get()) model->SetParent(nullptr);
    if (player && _endPos) player->GetTransform().SetPosition(_endPos->Position());

    SubscribeOnce(InputController::Tapped(), this, &WallClimbBehaviour::OnTap);
    // Loops left from an earlier climb would lower the speed and burn calories twice as fast.
    _animationSlower.Stop();
    _calorieBurner.Stop();
    _animationSlower = engine::Routines::Start(*this, AnimationSlower());
    _calorieBurner = engine::Routines::Start(*this, CalorieBurner());

    if (TutorialController* tutorials = TutorialController::Instance())
        tutorials->Play(TutorialType::Tap, {},
                        platform::Localisation::Get().GetTranslation(kClimbTerm).value_or(kClimbTerm), 1.0f,
                        nullptr);
    // With root motion the clip's own movement carries the model up the wall, so the clip's speed
    // decides how fast it climbs.
    if (animations) animations->ToggleRootMotion(true);

    if (MiniGameBar* bar = _miniGameBar.Get()) {
        // The climb ends through the height test in Update, so the bar offers no exit button
        // meanwhile.
        if (engine::Button* exit = bar->Exit()) exit->Object().SetActive(false);
        bar->TermKey = kClimbTerm;
        bar->SetText("");
        bar->SetFill(0.0f);
        bar->Object().SetActive(true);
    }
}

// Draws the detached model towards the start pose in world space, by a share of the remaining way
// at each step. Taps already count during this time. Without a model or start point the steps
// still run out, but nothing moves.
engine::Routine WallClimbBehaviour::TakePosition() {
    positionSteps_ = 0;
    float elapsed = 0.0f;
    co_await engine::WaitForSeconds(StepInterval);
    while (true) {
        engine::Transform* model = _playerMeshTransform.Get();
        if (model && _startPos) {
            model->SetPosition(
                engine::Vector3::Slerp(model->Position(), _startPos->Position(), PositionFraction));
            model->SetRotation(
                engine::Quaternion::Slerp(model->Rotation(), _startPos->Rotation(), PositionFraction));
        }
        ++positionSteps_;
        elapsed += StepInterval;
        if (elapsed >= PositionDuration) co_return;
        co_await engine::WaitForSeconds(StepInterval);
    }
}

// Lowers the speed at a fixed rate, so a steady pace needs taps whose gains make up for the steps
// between them.
engine::Routine WallClimbBehaviour::AnimationSlower() {
    while (true) {
        co_await engine::WaitForSeconds(DecayInterval);
        SetSpeed(_speedValue - DecayStep);
    }
}

// Multiplying by the interval makes the amount one per second: a second at full speed burns the
// activity's amount times BurnShare, however often the loop runs. At speed 0.5 it burns half, and
// at 0 it burns nothing.
engine::Routine WallClimbBehaviour::CalorieBurner() {
    while (true) {
        co_await engine::WaitForSeconds(BurnInterval);
        CalorieController* calories = CalorieController::Instance();
        if (calories && _speedValue > 0.0f)
            calories->BurnCalorie(calories->CalculateBurnAmount(MiniGames::WallClimb) * BurnShare *
                                  BurnInterval * _speedValue);
    }
}

void WallClimbBehaviour::OnTap(engine::Vector3 /*position*/) {
    ZantraVibration::ZanVibrationController::Vibrate(ZantraVibration::Models::VibrationIntensity::Soft);
    RandomCoinController::TryForCoinWithChance(TapCoinChance, true);
    // Adds to the stored speed, which is already capped at 1, so fast tapping cannot save up a
    // reserve against the decay.
    SetSpeed(_speedValue + TapSpeedGain);
}

void WallClimbBehaviour::Update() {
    if (!_gameInProgress) return;
    engine::Transform* model = _playerMeshTransform.Get();
    if (!model || !_topPos) return;
    // The progress is what remains to the top, taken from the whole. With the start at 0, the top
    // at 10 and the model at 4, 6 remain, which is 60 of 100, so the bar gets 0.4. A model below
    // the start would give a negative share, which the clamp turns into 0.
    const float height = model->Position().y;
    const float top = _topPos->Position().y;
    // A wall without height (scene data gone wrong) counts as climbed once the model stands at its top.
    const float climbed = _startToTopDistance > 0.0f
                              ? (100.0f - (top - height) * 100.0f / _startToTopDistance) / 100.0f
                              : (height >= top ? 1.0f : 0.0f);
    if (MiniGameBar* bar = _miniGameBar.Get()) bar->SetFill(std::clamp(climbed, 0.0f, 1.0f));
    // Tests the height itself and not the rounded share, and runs once per climb because ReachTop
    // clears the flag tested above.
    if (height >= top) ReachTop();
}

// Ends the tapping stage. From here the clip's GoingDown event, not the height, moves the game on.
void WallClimbBehaviour::ReachTop() {
    _gameInProgress = false;
    InputController::Tapped().Unsubscribe(this, &WallClimbBehaviour::OnTap);
    if (AnimationBehaviour* animations = Animations()) {
        animations->SetAnimationSpeed(1.0f);
        animations->ToggleClimbAnimation(false);
    }
    SubscribeOnce(AnimationEvents::GoingDown(), this, &WallClimbBehaviour::OnGoingDown);
}

// Starts bringing the model back to the avatar and waits for JumpedDown to end the game. It leaves
// its own event first, so it runs once per climb.
void WallClimbBehaviour::OnGoingDown() {
    _animationSlower.Stop();
    _calorieBurner.Stop();
    AnimationEvents::GoingDown().Unsubscribe(this, &WallClimbBehaviour::OnGoingDown);
    landing_.Stop();
    landing_ = engine::Routines::Start(*this, LandingPosition());
    SubscribeOnce(AnimationEvents::JumpedDown(), this, &WallClimbBehaviour::EndMiniGame);
}

// The model becomes a child of the avatar again, which has stood at the end point since the start,
// and glides in local space to its saved position and no rotation. This leads it from the wall to
// where the avatar stands.
engine::Routine WallClimbBehaviour::LandingPosition() {
    game::Player* player = Player();
    engine::Transform* model = _playerMeshTransform.Get();
    if (player && model) {
        model->SetParent(&player->GetTransform());
        // Start takes child 0 as the model, so it goes back to that place among the children.
        model->SetAsFirstSibling();
    }
    landingSteps_ = 0;
    float elapsed = 0.0f;
    co_await engine::WaitForSeconds(StepInterval);
    while (true) {
        // Fetched again at each step, since the model may be gone after a wait.
        if (engine::Transform* m = _playerMeshTransform.Get()) {
            m->SetLocalPosition(
                engine::Vector3::Lerp(m->LocalPosition(), modelLocalPosition_, LandingFraction));
            m->SetLocalRotation(engine::Quaternion::Lerp(m->LocalRotation(), engine::Quaternion::Identity(),
                                                         LandingFraction));
        }
        ++landingSteps_;
        elapsed += StepInterval;
        if (elapsed >= PositionDuration) co_return;
        co_await engine::WaitForSeconds(StepInterval);
    }
}

// Reached through JumpedDown, which may come before the landing glide is over. It gives the
// camera, the current activity and the movement back, and runs the base class's ending last.
void WallClimbBehaviour::EndMiniGame() {
    AnimationEvents::JumpedDown().Unsubscribe(this, &WallClimbBehaviour::EndMiniGame);
    engine::Ref<WallClimbBehaviour> self(this);
    // The glide only approaches its target, so this sets the exact pose. A glide still running
    // then moves towards the same pose and does not disturb it. The Ref is tested because the spot
    // may be gone by then.
    ZantraCoroutine::CoroutineController::DoAfterGivenTime(SnapDelay, [self] {
        WallClimbBehaviour* spot = self.Get();
        engine::Transform* model = spot ? spot->_playerMeshTransform.Get() : nullptr;
        if (!model) return;
        model->SetLocalPosition(spot->modelLocalPosition_);
        model->SetLocalRotation(engine::Quaternion::Identity());
    });
    if (engine::VirtualCamera* camera = _vCam.Get()) camera->SetEnabled(false);
    if (MiniGameController* dispatcher = Dispatcher()) dispatcher->SetCurrentMinigame(MiniGames::None);
    // With root motion off, the clips no longer move the model away from the avatar once ordinary
    // movement is back.
    if (AnimationBehaviour* animations = Animations()) animations->ToggleRootMotion(false);
    if (game::Player* player = Player())
        if (MovementBehaviour* movement = player->Movement()) movement->Initialize();
    if (MiniGameBar* bar = _miniGameBar.Get()) bar->Object().SetActive(false);
    BaseMiniGameBehaviour::EndMiniGame();
}

// The three handlers belong to successive stages, so usually one at most is subscribed; removing
// all of them covers a spot destroyed at any stage.
void WallClimbBehaviour::RemoveHandlers() {
    InputController::Tapped().Unsubscribe(this, &WallClimbBehaviour::OnTap);
    AnimationEvents::GoingDown().Unsubscribe(this, &WallClimbBehaviour::OnGoingDown);
    AnimationEvents::JumpedDown().Unsubscribe(this, &WallClimbBehaviour::EndMiniGame);
}

}  // namespace game
