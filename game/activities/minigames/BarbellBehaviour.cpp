/*
 * Runs the barbell lift in one of two modes, picked from the config at each start. In rapid-tap
 * mode the pacer takes the taps and the run ends after one lift; in single-tap mode each tap plays
 * one lift until _setLimit is reached. Starting poses the avatar, then a routine waits for the
 * pose, hangs the bar on the avatar and only then listens for taps. From there the animation
 * events BarbellUpped and BarbellEnded lead to StopBarbellMiniGame, which undoes the setup. Stop
 * takes the same way out early.
 */
#include "game/activities/minigames/BarbellBehaviour.h"

#include <cstdint>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "foundation/scheduling/CoroutineController.h"
#include "game/activities/minigames/MiniGameController.h"
#include "game/activities/minigames/SubscribeOnce.h"
#include "game/core/assets/AssetController.h"
#include "game/core/assets/HapticController.h"
#include "game/core/config/GameConfig.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/input/InputController.h"
#include "game/screens/guidance/NavigationTutorialTarget.h"
#include "game/screens/guidance/TutorialController.h"
#include "game/screens/guidance/UINavigationTutorialController.h"
#include "game/screens/hud/MiniGameBar.h"
#include "game/screens/hud/MiniGameStartUIElement.h"
#include "game/world/avatar/AnimationBehaviour.h"
#include "game/world/avatar/AnimationEvents.h"
#include "game/world/avatar/MovementBehaviour.h"
#include "game/world/avatar/Player.h"
#include "game/world/feedback/RandomCoinController.h"

namespace game {

namespace {

// The tap hint comes a moment after the avatar has stepped to the bar.
constexpr float kTutorialDelay = 0.1f;
const engine::Vector3 kLiftFacing{0.0f, 180.0f, 0.0f};

void SetBarShown(MiniGameBar* bar, bool shown) {
    if (bar) bar->Object().SetActive(shown);
}

}  // namespace

bool BarbellBehaviour::_singleTap() {
    return GameConfig::Instance().IsBarbellSingleTapSet.Value();
}

// The object's address makes the key unique among living spots, so stopping one spot's haptic
// leaves another's running.
std::string BarbellBehaviour::HapticRoutineKey() const {
    return "hapticRoutine" + std::to_string(reinterpret_cast<std::uintptr_t>(this));
}

AnimationBehaviour* BarbellBehaviour::Animations() const {
    game::Player* player = Player();
    return player ? player->Animations() : nullptr;
}

MiniGameController* BarbellBehaviour::Dispatcher() const {
    game::Player* player = Player();
    return player ? player->MiniGames.Get() : nullptr;
}

void BarbellBehaviour::Awake() {
    BaseMiniGameBehaviour::Awake();
    if (engine::SceneObject* barbell = _barbell.Get()) {
        // Position and rotation are kept in world space, the scale relative to the parent. They
        // must be read before the first run hangs the bar on the avatar.
        restPosition_ = barbell->GetTransform().Position();
        restRotation_ = barbell->GetTransform().Rotation();
        restScale_ = barbell->GetTransform().LocalScale();
    }
}

void BarbellBehaviour::OnDestroy() {
    RemoveHandlers();
    // RemoveHandlers does not cover this subscription, so it is dropped separately.
    AnimationEvents::BarbellEnded().Unsubscribe(this, &BarbellBehaviour::StopBarbellMiniGame);
    HapticController::StopContinuousHaptic(HapticRoutineKey());
}

void BarbellBehaviour::OnShowMiniGameStartUI(MiniGameStartUIElement* uiElement, MiniGameBar* miniGameBar) {
    _uiElement = uiElement;
    _miniGameBar = miniGameBar;
    if (!uiElement) return;
    if (AssetController* assets = AssetController::Instance())
        uiElement->SetSprites(assets->GetMiniGameStartUISprite(MiniGames::Barbell, -1));
    uiElement->ToggleRewardedButtonVisibility(false);
}

void BarbellBehaviour::StartMiniGame() {
    miniGameActive = true;
    MiniGameActiveStateChanged().Raise();
    StartBarbellMiniGame();
}

void BarbellBehaviour::StartBarbellMiniGame() {
    MiniGameBar* bar = _miniGameBar.Get();
    if (bar) {
        bar->SetFill(0.0f);
        bar->TermKey = "Tutorial/lift";
    }
    game::Player* player = Player();
    // The bar's collider stays off for the whole run; StopBarbellMiniGame turns it on again.
    if (engine::SceneObject* barbell = _barbell.Get())
        if (auto* collider = barbell->GetComponent<engine::Collider>()) collider->SetEnabled(false);
    if (player) player->GetTransform().SetEulerAngles(kLiftFacing);
    // HoldBarbellDelayed checks this value after its wait, so it has to be set before that routine
    // starts.
    if (MiniGameController* dispatcher = Dispatcher()) dispatcher->SetCurrentMinigame(MiniGames::Barbell);
    if (engine::VirtualCamera* camera = _vCam.Get()) {
        camera->SetLookAt(player ? &player->GetTransform() : nullptr);
        camera->SetEnabled(true);
    }
    SetBarShown(bar, true);

    AnimationBehaviour* animations = Animations();
    if (animations) {
        // Speed 0 holds the snatch animation still. In single-tap mode OnTap sets it to 1; in
        // rapid mode the pacer gets the animations and PutDown sets the speed back to 1.
        animations->SetAnimationSpeed(0.0f);
        animations->ToggleSnatchAnimation(true);
    }
    // Kept for the whole run, so a config change midway cannot mix the two ways of handling taps.
    singleTapRun_ = _singleTap();
    _set = 0;
    if (singleTapRun_) {
        RapidTapPacer::ShowCount(bar, _set, _setLimit);
    } else {
        engine::Ref<AnimationBehaviour> body(animations);
        // The first callback tells the pacer whether the avatar is in the barbell animation. The
        // second, once the pacer calls it, makes BarbellUpped lead to PutDown. The body is held by
        // a Ref because the avatar may go away during the run.
        pacer_.Begin(
            *this, animations, bar,
            [body] { return body && body->IsCurrentAnimation(BarbellAnimationString); },
            [this] { SubscribeOnce(AnimationEvents::BarbellUpped(), this, &BarbellBehaviour::PutDown); });
        if (bar) {
            bar->SetFill(0.0f);
            bar->SetText("");
        }
    }

    if (player) {
        // Movement is shut down before the avatar is placed on the stand and is started again in
        // StopBarbellMiniGame.
        if (MovementBehaviour* movement = player->Movement()) movement->Deinitialize();
        if (engine::Transform* stand = _playerPos.Get())
            player->GetTransform().SetPosition(stand->Position());
    }
    // An earlier pick-up must not run beside the new one, or both would attach the bar.
    pickUp_.Stop();
    pickUp_ = engine::Routines::Start(*this, HoldBarbellDelayed());

    // Lets PutDown finish a run only once; it clears the flag on its first pass.
    _miniGameInProgress = true;
    if (UINavigationTutorialController* hand = UINavigationTutorialController::Instance())
        hand->StopActiveTutorial();
    engine::Ref<BarbellBehaviour> self(this);
    ZantraCoroutine::CoroutineController::DoAfterGivenTime(kTutorialDelay, [self] {
        // A run stopped within the delay shows no hint afterwards.
        BarbellBehaviour* spot = self.Get();
        if (!spot || !spot->IsMiniGameActive()) return;
        if (TutorialController* tutorials = TutorialController::Instance())
            tutorials->Play(TutorialType::Tap, {}, " ", 1.0f, nullptr);
    });
    if (game::NavigationTutorialTarget* goal = NavigationTutorialTarget.Get()) goal->CompleteTutorial();
}

// Waits until the avatar has reached the barbell pose, then attaches the bar and opens the run to
// taps. If the avatar's animations are missing, the condition never holds and the routine waits
// until pickUp_ is stopped.
engine::Routine BarbellBehaviour::HoldBarbellDelayed() {
    engine::Ref<AnimationBehaviour> body(Animations());
    engine::Wait pose =
        engine::WaitUntil([body] { return body && body->IsCurrentAnimation(BarbellAnimationString); });
    co_await std::move(pose);
    MiniGameController* dispatcher = Dispatcher();
    // The game may have ended or changed during the wait; the bar and the taps are then left
    // alone.
    if (!dispatcher || dispatcher->CurrentMinigame() != MiniGames::Barbell) co_return;
    AnimationBehaviour* animations = body.Get();
    engine::SceneObject* barbell = _barbell.Get();
    if (animations && barbell) {
        if (engine::Transform* bone = animations->HalterBone.Get()) {
            engine::Transform& t = barbell->GetTransform();
            // Placed on the bone and made its child, the bar follows the avatar's movement through
            // the lift.
            t.SetPosition(bone->Position());
            t.SetParent(bone);
            t.SetLocalEulerAngles(HeldEulerAngles);
        }
    }
    SubscribeOnce(InputController::Tapped(), this, &BarbellBehaviour::OnTap);
}

// Rapid mode returns early and keeps its subscription, as the pacer needs tap after tap.
// Single-tap mode unsubscribes at once, so further taps are ignored until the lift has ended and
// OnSingleTapBarbellEnd subscribes again.
void BarbellBehaviour::OnTap(engine::Vector3 /*position*/) {
    HapticController::StartContinuousHaptic(HapticRoutineKey());
    if (!singleTapRun_) {
        pacer_.Tap(MiniGames::Barbell, RapidTapShare);
        return;
    }
    InputController::Tapped().Unsubscribe(this, &BarbellBehaviour::OnTap);
    // Raised before the count is shown, so the first tap reads as set 1.
    ++_set;
    if (AnimationBehaviour* animations = Animations()) {
        animations->SetAnimationSpeed(1.0f);
        animations->TriggerSnatchAnimation();
    }
    SubscribeOnce(AnimationEvents::BarbellUpped(), this, &BarbellBehaviour::OnSingleTapBarbelUp);
    RapidTapPacer::ShowCount(_miniGameBar.Get(), _set, _setLimit);
    RandomCoinController::TryForCoinWithChance(SingleTapCoinChance, true);
}

// Ends a rapid-tap run at the top of the lift: it closes the taps, burns the calories once and
// stops the pacer. The animation then plays on at normal speed, and BarbellEnded triggers the
// clean-up.
void BarbellBehaviour::PutDown() {
    if (!_miniGameInProgress) return;
    AnimationEvents::BarbellUpped().Unsubscribe(this, &BarbellBehaviour::PutDown);
    _miniGameInProgress = false;
    InputController::Tapped().Unsubscribe(this, &BarbellBehaviour::OnTap);
    if (CalorieController* calories = CalorieController::Instance())
        calories->BurnCalorie(calories->CalculateBurnAmount(MiniGames::Barbell));
    pacer_.End();
    if (MiniGameBar* bar = _miniGameBar.Get()) bar->SetFill(1.0f);
    if (AnimationBehaviour* animations = Animations()) animations->SetAnimationSpeed(1.0f);
    SubscribeOnce(AnimationEvents::BarbellEnded(), this, &BarbellBehaviour::StopBarbellMiniGame);
}

// Runs at the top of each single-tap lift, so calories are burned per lift: three sets burn three
// times, while a rapid run burns once.
void BarbellBehaviour::OnSingleTapBarbelUp() {
    AnimationEvents::BarbellUpped().Unsubscribe(this, &BarbellBehaviour::OnSingleTapBarbelUp);
    if (CalorieController* calories = CalorieController::Instance())
        calories->BurnCalorie(calories->CalculateBurnAmount(MiniGames::Barbell));
    SubscribeOnce(AnimationEvents::BarbellEnded(), this, &BarbellBehaviour::OnSingleTapBarbellEnd);
    HapticController::StopContinuousHaptic(HapticRoutineKey());
}

void BarbellBehaviour::OnSingleTapBarbellEnd() {
    AnimationEvents::BarbellEnded().Unsubscribe(this, &BarbellBehaviour::OnSingleTapBarbellEnd);
    // With a limit of 3, the ends of lifts 1 and 2 open the next tap and the end of lift 3
    // finishes the run.
    if (_set >= _setLimit)
        StopBarbellMiniGame();
    else
        SubscribeOnce(InputController::Tapped(), this, &BarbellBehaviour::OnTap);
}

void BarbellBehaviour::Stop() {
    // A pick-up still waiting for the pose would otherwise take the bar and the taps after the run.
    pickUp_.Stop();
    if (MiniGameController* dispatcher = Dispatcher()) dispatcher->SetCurrentMinigame(MiniGames::None);
    StopBarbellMiniGame();
    HapticController::StopContinuousHaptic(HapticRoutineKey());
}

// Reached from Stop, from BarbellEnded after PutDown, or after the last single-tap lift. Since
// Stop can come at any stage, it clears up for both modes and checks each object before touching
// it.
void BarbellBehaviour::StopBarbellMiniGame() {
    AnimationEvents::BarbellEnded().Unsubscribe(this, &BarbellBehaviour::StopBarbellMiniGame);
    pacer_.End();
    HapticController::StopContinuousHaptic(HapticRoutineKey());

    AnimationBehaviour* animations = Animations();
    if (animations) animations->ToggleSnatchAnimation(false);
    if (engine::SceneObject* barbell = _barbell.Get()) {
        engine::Transform& t = barbell->GetTransform();
        // The parent comes first: the saved scale is relative to it, and the world position and
        // rotation are then set on top.
        t.SetParent(&GetTransform());
        t.SetPosition(restPosition_);
        t.SetRotation(restRotation_);
        t.SetLocalScale(restScale_);
        if (auto* collider = barbell->GetComponent<engine::Collider>()) collider->SetEnabled(true);
    }
    SetBarShown(_miniGameBar.Get(), false);

    if (MiniGameStartUIElement* panel = _uiElement.Get()) panel->OnShowMiniGameStartUI(this);

    // Hands control back to the player, after the bar has left the avatar.
    if (game::Player* player = Player())
        if (MovementBehaviour* movement = player->Movement()) movement->Initialize();
    if (animations) animations->ResetTriggers();
    if (engine::VirtualCamera* camera = _vCam.Get()) camera->SetEnabled(false);

    // Handlers go before EndMiniGame, so a late tap or animation event cannot act on a finished
    // run.
    RemoveHandlers();
    if (TutorialController* tutorials = TutorialController::Instance()) tutorials->StopActiveTutorial();
    EndMiniGame();
}

// Drops the handlers of both modes, whichever one ran. StopBarbellMiniGame is not among them and
// removes its own subscription.
void BarbellBehaviour::RemoveHandlers() {
    InputController::Tapped().Unsubscribe(this, &BarbellBehaviour::OnTap);
    AnimationEvents::BarbellUpped().Unsubscribe(this, &BarbellBehaviour::PutDown);
    AnimationEvents::BarbellUpped().Unsubscribe(this, &BarbellBehaviour::OnSingleTapBarbelUp);
    AnimationEvents::BarbellEnded().Unsubscribe(this, &BarbellBehaviour::OnSingleTapBarbellEnd);
}

}  // namespace game
