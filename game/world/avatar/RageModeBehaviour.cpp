/*
 * Runs rage mode as a chain of callbacks. StartRage shows the effects and waits for the pose's end
 * event, OnRageModeAnimationEnded gives movement back and starts the Countdown routine, and
 * Countdown calls EndRage when the seconds are used up. Start puts SetUp off until the game is
 * initialised, and StartRage is refused before that. Advert and coin events set flags that the
 * countdown polls. Further flags record which handlers are subscribed, so that none is added twice
 * and OnDestroy can remove them.
 */
#include "game/world/avatar/RageModeBehaviour.h"

#include <string>

#include "ads/controller/ZanAdController.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "foundation/navigation/Nav.h"
#include "foundation/navigation/PopupManager.h"
#include "game/activities/minigames/MiniGameController.h"
#include "game/core/config/GameConfig.h"
#include "game/core/flow/GameController.h"
#include "game/screens/hud/RageModeUIElement.h"
#include "game/world/avatar/AnimationBehaviour.h"
#include "game/world/avatar/AnimationEvents.h"
#include "game/world/avatar/MovementBehaviour.h"
#include "game/world/avatar/Player.h"

namespace game {

using ZantraAds::ZanAdController;

engine::Event<>& RageModeBehaviour::OnRageStarted() {
    static engine::ProcessLocal<engine::Event<>> event;
    return *event;
}

engine::Event<>& RageModeBehaviour::OnRageEnded() {
    static engine::ProcessLocal<engine::Event<>> event;
    return *event;
}

void RageModeBehaviour::Start() {
    _isRageModeAnimationActive = false;
    GameController* game = GameController::Instance();
    if (!game) return;
    // The callback may run after this component is gone, so it holds a Ref and checks it instead
    // of using this directly.
    engine::Ref<RageModeBehaviour> self(this);
    game->DoAfterInitialized([self] {
        if (RageModeBehaviour* rage = self.Get()) rage->SetUp();
    });
}

void RageModeBehaviour::SetUp() {
    _initialized = true;
    _player = engine::SceneObject::FindObjectOfType<game::Player>(true);
    _rageDuration = GameConfig::Instance().RageModeDuration.Value();
    if (_rageDuration <= 0)
        engine::Log::Warning("[RageModeBehaviour] rageModeDuration " + std::to_string(_rageDuration) +
                             ": rage mode ends as it starts");
    if (engine::SkinnedMeshRenderer* body = _bodyMesh.Get()) {
        _bodyMaterial = body->GetMaterial();
        // Read before StartRage can tint the material, since StartRage does nothing until SetUp
        // has run. EndRage tweens back to this colour.
        if (_bodyMaterial) _defaultColor = _bodyMaterial->GetColor();
    }
    if (engine::VirtualCamera* camera = _rageCamera.Get()) {
        engine::Transform* avatar = _player ? &_player->GetTransform() : nullptr;
        camera->SetFollow(avatar);
        camera->SetLookAt(avatar);
    }
    // A repeated SetUp refreshes the player, duration, colour and camera above, but must not add
    // the handlers a second time.
    if (subscribed_) return;
    subscribed_ = true;
    ZanAdController::AdStarted().Subscribe(this, &RageModeBehaviour::OnAdStarted);
    MiniGameController::RandomCoinCollectStarted().Subscribe(this,
                                                             &RageModeBehaviour::OnRandomCoinCollectStarted);
    MiniGameController::RandomCoinCollectEnded().Subscribe(this,
                                                           &RageModeBehaviour::OnRandomCoinCollectEnded);
}

void RageModeBehaviour::OnDestroy() {
    // The routine works on this object's members, and its wait captures this, so it must not
    // outlive the component.
    _countdown.Stop();
    UnsubscribeAnimationEnd();
    UnsubscribeAdFinished();
    if (!subscribed_) return;
    subscribed_ = false;
    ZanAdController::AdStarted().Unsubscribe(this, &RageModeBehaviour::OnAdStarted);
    MiniGameController::RandomCoinCollectStarted().Unsubscribe(
        this, &RageModeBehaviour::OnRandomCoinCollectStarted);
    MiniGameController::RandomCoinCollectEnded().Unsubscribe(this,
                                                             &RageModeBehaviour::OnRandomCoinCollectEnded);
}

void RageModeBehaviour::StartRage() {
    if (!_initialized) return;
    _isRageModeAnimationActive = true;
    if (engine::SceneObject* crown = _crown.Get()) crown->SetActive(true);
    game::Player* player = _player.Get();
    // Movement comes back in OnRageModeAnimationEnded, when the pose's end event arrives.
    if (MovementBehaviour* movement = player ? player->Movement() : nullptr) movement->Deinitialize();
    // With FastRageMode on, the camera is not switched at the start of the pose, nor at its end.
    if (!GameConfig::Instance().FastRageMode.Value()) ShowRageCamera(true);
    TweenBodyColor(_rageColor);
    if (engine::ParticleSystem* particle = _particle.Get()) {
        particle->Stop();
        particle->Play();
    }
    if (AnimationBehaviour* animations = player ? player->Animations() : nullptr)
        animations->TriggerRageModeAnimation();
    // A start during the pose waits for the same pose end; a second handler would start the countdown and
    // raise OnRageStarted twice.
    SubscribeAnimationEnd();
}

void RageModeBehaviour::OnRageModeAnimationEnded() {
    UnsubscribeAnimationEnd();
    _remainingDuration = _rageDuration;
    if (!GameConfig::Instance().FastRageMode.Value()) ShowRageCamera(false);
    game::Player* player = _player.Get();
    if (MovementBehaviour* movement = player ? player->Movement() : nullptr) movement->Initialize();
    // Stops the countdown of an earlier start. Two routines would both lower _remainingDuration,
    // and the time would run twice as fast.
    _countdown.Stop();
    ToggleUI(true);
    // Set before the event, so that a listener of OnRageStarted already gets true from
    // IsRageContinues. IsRageModeAnimationActive is also still true at that moment.
    _isRageContinues = true;
    OnRageStarted().Raise();
    _isRageModeAnimationActive = false;
    // Begun last, so that a duration of 0 or less, which ends rage in the countdown's first step, ends it
    // after it started rather than leaving the timer and the flag on.
    if (Object().ActiveInHierarchy()) _countdown = engine::Routines::Start(*this, Countdown());
}

// Each pass shows the time left, ends at zero, or else waits a second and takes one off. A
// duration of 2 shows 2, 1 and 0, and ends rage on the third pass after two waits. The hold is
// checked only once the second has passed, so a popup that opens and closes within that second
// delays nothing.
engine::Routine RageModeBehaviour::Countdown() {
    while (true) {
        if (RageModeUIElement* ui = _uiElement.Get())
            ui->UpdateRemainingTime(_remainingDuration, _rageDuration);
        if (_remainingDuration <= 0) {
            EndRage();
            co_return;
        }
        co_await engine::WaitForSeconds(1.0f);
        engine::Wait released = engine::WaitUntil([this] { return !IsCountdownHeld(); });
        co_await std::move(released);
        --_remainingDuration;
    }
}

bool RageModeBehaviour::IsCountdownHeld() const {
    if (_advertActive || _coinCollecting) return true;
    const ZantraNavigation::PopupManager* popups = ZantraNavigation::Nav::Popup();
    // Without a popup manager only the two flags can hold the countdown.
    return popups && popups->ActivePopupView();
}

void RageModeBehaviour::ResetRage() {
    _countdown.Stop();
    // Drops the wait for the pose, so that an end event arriving after the reset cannot start a
    // new countdown.
    UnsubscribeAnimationEnd();
    _isRageModeAnimationActive = false;
    EndRage();
}

// Does not touch the routine handle: Countdown returns by itself right after this call, and
// ResetRage has already stopped the routine. It has no check for rage being on, so OnRageEnded is
// raised on each call.
void RageModeBehaviour::EndRage() {
    if (engine::SceneObject* crown = _crown.Get()) crown->SetActive(false);
    _isRageContinues = false;
    TweenBodyColor(_defaultColor);
    ToggleUI(false);
    OnRageEnded().Raise();
}

void RageModeBehaviour::ToggleUI(bool toggle) {
    if (RageModeUIElement* ui = _uiElement.Get()) ui->Toggle(toggle);
}

void RageModeBehaviour::TweenBodyColor(engine::Color color) {
    engine::Material* material = _bodyMaterial.get();
    if (!material) return;
    // A new colour may be asked for within the second the last tween takes. Without the kill, both
    // tweens would write to the same material.
    engine::Tweens::Kill(*material);
    engine::Tweens::Color(*material, color, ColorDuration);
}

void RageModeBehaviour::ShowRageCamera(bool show) {
    if (engine::VirtualCamera* camera = _rageCamera.Get()) camera->Object().SetActive(show);
}

void RageModeBehaviour::OnAdStarted(AdFormat format) {
    // Other advert formats do not hold the countdown. The finish handler is subscribed only from
    // an interstitial's start to its finish.
    if (format != AdFormat::Interstitial) return;
    _advertActive = true;
    if (adFinishedSubscribed_) return;
    adFinishedSubscribed_ = true;
    ZanAdController::AdFinished().Subscribe(this, &RageModeBehaviour::OnAdFinished);
}

void RageModeBehaviour::OnAdFinished(AdFormat format, AdUserResult /*result*/) {
    if (format != AdFormat::Interstitial) return;
    UnsubscribeAdFinished();
    _advertActive = false;
}

void RageModeBehaviour::SubscribeAnimationEnd() {
    if (animationEndSubscribed_) return;
    animationEndSubscribed_ = true;
    AnimationEvents::RageModeAnimationEnded().Subscribe(this, &RageModeBehaviour::OnRageModeAnimationEnded);
}

void RageModeBehaviour::UnsubscribeAnimationEnd() {
    if (!animationEndSubscribed_) return;
    animationEndSubscribed_ = false;
    AnimationEvents::RageModeAnimationEnded().Unsubscribe(this, &RageModeBehaviour::OnRageModeAnimationEnded);
}

void RageModeBehaviour::UnsubscribeAdFinished() {
    if (!adFinishedSubscribed_) return;
    adFinishedSubscribed_ = false;
    ZanAdController::AdFinished().Unsubscribe(this, &RageModeBehaviour::OnAdFinished);
}

}  // namespace game
