/*
 * Runs one exercise at the mat as a chain of event handlers, each step subscribing the next and
 * dropping what it no longer needs. A start walks the avatar over, arrival draws the sport and
 * splits into single-tap or rapid mode, and both paths meet again in EndSet, which waits for the
 * getting-up animation before the run is closed. The shared state is the drawn sport, the
 * repetition count and the set of live subscriptions. Movement is switched off at the start and
 * comes back only in the last handler, so every way out has to reach it.
 */
#include "game/activities/minigames/GymCenterBehaviour.h"

#include <cmath>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "foundation/device/ZanVibrationController.h"
#include "game/activities/minigames/MiniGameController.h"
#include "game/activities/minigames/SubscribeOnce.h"
#include "game/core/assets/AssetController.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/input/InputController.h"
#include "game/screens/guidance/NavigationTutorialTarget.h"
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

// Fixed angles, not read from the mat or the spot: a spot placed with another rotation still lays
// the avatar down facing this way.
const engine::Vector3 kMatFacing{0.0f, 90.0f, 0.0f};

void SetBarShown(MiniGameBar* bar, bool shown) {
    if (bar) bar->Object().SetActive(shown);
}

// Burns the full amount of one repetition. The amount is asked for anew on each call, so a change
// in the calculation during a run counts from the next effort point.
void BurnWhole() {
    if (CalorieController* calories = CalorieController::Instance())
        calories->BurnCalorie(calories->CalculateBurnAmount(MiniGames::GymCenter));
}

void StopTutorial() {
    if (TutorialController* tutorials = TutorialController::Instance()) tutorials->StopActiveTutorial();
}

}  // namespace

AnimationBehaviour* GymCenterBehaviour::Animations() const {
    game::Player* player = Player();
    return player ? player->Animations() : nullptr;
}

MiniGameController* GymCenterBehaviour::Dispatcher() const {
    game::Player* player = Player();
    return player ? player->MiniGames.Get() : nullptr;
}

// The events are static and outlive the spot, so no handler bound to it may stay behind.
void GymCenterBehaviour::OnDestroy() {
    RemoveHandlers();
}

// Both references are kept for the run: the bar shows progress and the panel is offered again at
// the end. A null panel still replaces the old one, so the end of a run then skips the offer.
void GymCenterBehaviour::OnShowMiniGameStartUI(MiniGameStartUIElement* uiElement, MiniGameBar* miniGameBar) {
    _uiElement = uiElement;
    _miniGameBar = miniGameBar;
    if (!uiElement) return;
    if (AssetController* assets = AssetController::Instance())
        uiElement->SetSprites(assets->GetMiniGameStartUISprite(MiniGames::GymCenter, -1));
    // A rewarded start means rage mode, which this activity does not have.
    uiElement->ToggleRewardedButtonVisibility(false);
}

void GymCenterBehaviour::StartMiniGame() {
    // The flag is written before the event, so a listener that reads it sees the run as started.
    miniGameActive = true;
    MiniGameActiveStateChanged().Raise();
    StartGymCenterMiniGame();
}

void GymCenterBehaviour::StartGymCenterMiniGame() {
    if (MiniGameBar* bar = _miniGameBar.Get()) bar->SetFill(0.0f);
    if (MiniGameController* dispatcher = Dispatcher()) dispatcher->SetCurrentMinigame(MiniGames::GymCenter);
    game::Player* player = Player();
    // Player control goes off before the scripted walk; OnSportEndAnimationEnded turns it on
    // again.
    if (player)
        if (MovementBehaviour* movement = player->Movement()) movement->Deinitialize();
    engine::Transform* mat = _matTransform.Get();
    // Without a mat in the scene data the avatar walks to the spot itself.
    GetInPosition(mat ? mat->Position() : GetTransform().Position());
    if (game::NavigationTutorialTarget* goal = NavigationTutorialTarget.Get()) goal->CompleteTutorial();
}

void GymCenterBehaviour::GetInPosition(engine::Vector3 matPosition) {
    game::Player* player = Player();
    MovementBehaviour* movement = player ? player->Movement() : nullptr;
    if (!movement) return;
    // The target lies beside the mat, offset by the spot's own right vector. Height is left out of
    // the distance, so the walk time follows the ground only: 3 units in x and 4 in z give 5 units
    // and 1.25 seconds.
    const engine::Vector3 target = matPosition + GetTransform().Right();
    const engine::Vector3 from = player->GetTransform().Position();
    const float distance = std::hypot(target.x - from.x, target.z - from.z);
    // The weak reference makes an arrival after the spot is gone do nothing.
    engine::Ref<GymCenterBehaviour> self(this);
    movement->MoveToPos(target, distance * WalkSecondsPerUnit, [self] {
        if (GymCenterBehaviour* spot = self.Get()) spot->OnArrived();
    });
}

void GymCenterBehaviour::OnArrived() {
    game::Player* player = Player();
    if (player) player->GetTransform().SetEulerAngles(kMatFacing);
    // Each later choice tests for SitUp alone, so any other value is treated as a push-up.
    _currentSport = engine::Random::Range(0, 2);
    MiniGameBar* bar = _miniGameBar.Get();
    if (bar) bar->TermKey = _currentSport == SitUp ? "Tutorial/sit-up" : "Tutorial/push-up";
    ToggleSport(true);

    AnimationBehaviour* animations = Animations();
    if (animations) animations->SetAnimationSpeed(0.0f);
    // The targets are set before the camera is enabled, so it never goes live on an old one.
    if (engine::VirtualCamera* camera = VCam.Get()) {
        engine::Transform* avatar = player ? &player->GetTransform() : nullptr;
        camera->SetFollow(avatar);
        camera->SetLookAt(avatar);
        camera->SetEnabled(true);
    }
    _set = 0;

    // Single-tap mode leaves the pacer out. The total shown is one above the limit because the tap
    // that gets the avatar up counts too: with a limit of 4 the display starts from 0 and 5.
    if (_singleTap) {
        RapidTapPacer::ShowCount(bar, _set, _setLimit + 1);
        SubscribeOnce(AnimationEvents::ThatPoint(), this, &GymCenterBehaviour::BurnPerMove);
        SubscribeOnce(AnimationEvents::SportStartAnimationEnded(), this, &GymCenterBehaviour::OnStartEnd);
        return;
    }
    // The view refers to a compile-time constant, so the pacer's callback can keep it after this
    // method returns.
    const std::string_view pose =
        _currentSport == SitUp ? _situpStartAnimationString : _pushUpAnimationString;
    // The pacer asks through this callback whether the exercise pose is playing; with the avatar's
    // animations gone the answer is false.
    engine::Ref<AnimationBehaviour> body(animations);
    pacer_.Begin(*this, animations, bar, [body, pose] { return body && body->IsCurrentAnimation(pose); });
    SubscribeOnce(AnimationEvents::SportStartAnimationEnded(), this, &GymCenterBehaviour::OnStartEnd);
    SubscribeOnce(AnimationEvents::ThatPoint(), this, &GymCenterBehaviour::GetDown);
    if (bar) {
        bar->SetText("");
        bar->SetFill(0.0f);
    }
}

void GymCenterBehaviour::ToggleSport(bool on) {
    AnimationBehaviour* animations = Animations();
    if (!animations) return;
    if (_currentSport == SitUp)
        animations->ToggleSitupStartAnimation(on);
    else
        animations->TogglePushUpStartAnimation(on);
}

// Taps are first listened to here, so tapping while the avatar is still lying down has no effect.
void GymCenterBehaviour::OnStartEnd() {
    AnimationEvents::SportStartAnimationEnded().Unsubscribe(this, &GymCenterBehaviour::OnStartEnd);
    SetBarShown(_miniGameBar.Get(), true);
    if (TutorialController* tutorials = TutorialController::Instance())
        tutorials->Play(TutorialType::Tap, {}, " ", 1.0f, nullptr);
    SubscribeOnce(InputController::Tapped(), this, &GymCenterBehaviour::OnTap);
}

void GymCenterBehaviour::OnTap(engine::Vector3 /*position*/) {
    ZantraVibration::ZanVibrationController::Vibrate(ZantraVibration::Models::VibrationIntensity::Normal);
    if (!_singleTap) {
        pacer_.Tap(MiniGames::GymCenter, RapidTapShare);
        return;
    }
    // With a limit of 4, taps one to four each play a repetition and raise the count to 4; the
    // fifth finds the limit reached and ends the set.
    if (_set >= _setLimit) {
        EndSet();
        return;
    }
    AnimationBehaviour* animations = Animations();
    if (animations) {
        if (_currentSport == SitUp)
            animations->TriggerSitupStartAnimation();
        else
            animations->TriggerBurpeeStartAnimation();
    }
    ++_set;
    if (animations) animations->SetAnimationSpeed(1.0f);
    RapidTapPacer::ShowCount(_miniGameBar.Get(), _set, _setLimit + 1);
    // Taps are dropped until the repetition has ended and OnEnd listens again, so fast tapping
    // can't count repetitions that were not played.
    SubscribeOnce(AnimationEvents::SportAnimationEnded(), this, &GymCenterBehaviour::OnEnd);
    RandomCoinController::TryForCoinWithChance(SingleTapCoinChance, true);
    InputController::Tapped().Unsubscribe(this, &GymCenterBehaviour::OnTap);
}

void GymCenterBehaviour::OnEnd() {
    SubscribeOnce(InputController::Tapped(), this, &GymCenterBehaviour::OnTap);
    AnimationEvents::SportAnimationEnded().Unsubscribe(this, &GymCenterBehaviour::OnEnd);
}

// Stays subscribed for the whole single-tap run, so each repetition's effort point burns once
// more.
void GymCenterBehaviour::BurnPerMove() {
    BurnWhole();
}

// The effort point of the one long repetition in rapid mode. It unsubscribes itself so that the
// whole amount burns once, stops taps and pacer so that the bar stays full, and leaves EndSet to
// the end of the animation.
void GymCenterBehaviour::GetDown() {
    AnimationEvents::ThatPoint().Unsubscribe(this, &GymCenterBehaviour::GetDown);
    InputController::Tapped().Unsubscribe(this, &GymCenterBehaviour::OnTap);
    BurnWhole();
    pacer_.End();
    if (MiniGameBar* bar = _miniGameBar.Get()) bar->SetFill(1.0f);
    SubscribeOnce(AnimationEvents::SportAnimationEnded(), this, &GymCenterBehaviour::EndSet);
}

// Reached from the last tap in single-tap mode and from the repetition's end in rapid mode. It
// only starts the getting up; the run closes when that animation reports its end.
void GymCenterBehaviour::EndSet() {
    ToggleSport(false);
    MiniGameBar* bar = _miniGameBar.Get();
    if (_singleTap) {
        InputController::Tapped().Unsubscribe(this, &GymCenterBehaviour::OnTap);
        // The closing tap does not raise the count, so one is added here: 4 repetitions show as 5
        // of 5.
        RapidTapPacer::ShowCount(bar, _set + 1, _setLimit + 1);
    } else if (bar) {
        bar->SetFill(1.0f);
    }
    SubscribeOnce(AnimationEvents::SportEndAnimationEnded(), this,
                  &GymCenterBehaviour::OnSportEndAnimationEnded);
    if (engine::VirtualCamera* camera = VCam.Get()) camera->SetEnabled(false);
    StopTutorial();
}

void GymCenterBehaviour::OnSportEndAnimationEnded() {
    SetBarShown(_miniGameBar.Get(), false);
    if (MiniGameStartUIElement* panel = _uiElement.Get()) panel->OnShowMiniGameStartUI(this);
    // Clears whatever either mode left subscribed, this handler included, before control returns
    // to the player, so the next run starts with no old handlers.
    RemoveHandlers();
    if (game::Player* player = Player())
        if (MovementBehaviour* movement = player->Movement()) movement->Initialize();
    if (AnimationBehaviour* animations = Animations()) animations->ResetTriggers();
    EndMiniGame();
}

void GymCenterBehaviour::Stop() {
    pacer_.End();
    ToggleSport(false);
    // Every handler of the run goes, not only the tap: an effort point or a repetition's end still to come
    // would otherwise burn or take taps after the exit.
    RemoveHandlers();
    // Must follow RemoveHandlers, which also drops this very handler; the other way round the run
    // would never close and movement would stay off.
    SubscribeOnce(AnimationEvents::SportEndAnimationEnded(), this,
                  &GymCenterBehaviour::OnSportEndAnimationEnded);
    if (engine::VirtualCamera* camera = VCam.Get()) camera->SetEnabled(false);
    StopTutorial();
}

// Covers the handlers of both modes without asking which one ran. A handler added to the run
// belongs in this list as well, since the end, the exit and the destruction all rely on it.
void GymCenterBehaviour::RemoveHandlers() {
    AnimationEvents::ThatPoint().Unsubscribe(this, &GymCenterBehaviour::BurnPerMove);
    AnimationEvents::ThatPoint().Unsubscribe(this, &GymCenterBehaviour::GetDown);
    AnimationEvents::SportEndAnimationEnded().Unsubscribe(this,
                                                          &GymCenterBehaviour::OnSportEndAnimationEnded);
    AnimationEvents::SportStartAnimationEnded().Unsubscribe(this, &GymCenterBehaviour::OnStartEnd);
    AnimationEvents::SportAnimationEnded().Unsubscribe(this, &GymCenterBehaviour::OnEnd);
    AnimationEvents::SportAnimationEnded().Unsubscribe(this, &GymCenterBehaviour::EndSet);
    InputController::Tapped().Unsubscribe(this, &GymCenterBehaviour::OnTap);
}

}  // namespace game
