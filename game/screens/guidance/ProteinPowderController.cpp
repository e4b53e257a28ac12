/*
 * Decides when an interstitial or a break may start, and runs either one to its end. Cooldowns
 * ticked in Update lead to TryOpenProteinPowderPanel, which checks its conditions in turn and,
 * when one fails, arranges a later call that checks them all again. StartInterstitial then goes
 * through one of two popups or straight to StartAdvertNow, with the caller's finished and failed
 * actions kept in members until an answer comes. Boolean flags mirror the subscriptions and popup
 * states, so they must change together with what they describe. OnReturnFromAd and OnPanelClosed
 * restart the interval.
 */
#include "game/screens/guidance/ProteinPowderController.h"

#include <cmath>
#include <utility>

#include "ads/controller/ZanAdController.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "foundation/navigation/Nav.h"
#include "foundation/navigation/PanelManager.h"
#include "foundation/navigation/PopupManager.h"
#include "foundation/scheduling/CoroutineController.h"
#include "game/activities/minigames/MiniGameController.h"
#include "game/core/assets/GameContentTypes.h"
#include "game/core/config/GameConfig.h"
#include "game/core/debug/DebugOptions.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/flow/GameController.h"
#include "game/core/input/InputController.h"
#include "game/core/player/PlayerData.h"
#include "game/screens/guidance/NavigationController.h"
#include "game/screens/guidance/TutorialBase.h"
#include "game/screens/guidance/TutorialController.h"
#include "game/screens/screens/NewInterstitialDaySystemManager.h"
#include "game/screens/screens/NewInterstitialDaySystemPopup.h"
#include "game/screens/screens/NewInterstitialPopup.h"
#include "game/world/avatar/AnimationBehaviour.h"
#include "game/world/avatar/MovementBehaviour.h"
#include "game/world/avatar/Player.h"

namespace game {

namespace {

using Game::Scripts::Utility::Cooldown;
using ZantraAds::ZanAdController;
using ZantraUtils::Models::AdFormat;

constexpr const char* kTry = "TryOpenProteinPowderPanel - ";
// Real-time waits before an attempt follows the end of what held it back.
constexpr float kAfterMiniGame = 1.0f;
constexpr float kAfterPlayerCam = 1.0f;
constexpr float kAfterGridExit = 2.0f;
// The break hides the scenery within this distance of the close-up camera, this long after it opened.
constexpr float kNearbyRadius = 3.0f;
constexpr float kHideDelay = 1.5f;

const char* BoolText(bool value) {
    return value ? "True" : "False";
}

bool AdsGodMode() {
#if TONDERA_DEBUG_OPTIONS_ENABLED
    return DebugOptions::Current().AdsGodMode;
#else
    return false;
#endif
}

// The tester's key that ends the countdown exists only where the debug console does.
bool DebugFinishKeyPressed() {
#if TONDERA_DEBUG_OPTIONS_ENABLED
    return engine::Input::GetKeyDown(engine::KeyCode::Alpha2);
#else
    return false;
#endif
}

// The hand of a running gesture tutorial would stand over the break.
void ShowActiveTutorial(bool show) {
    TutorialController* tutorials = TutorialController::Instance();
    if (TutorialBase* tutorial = tutorials ? tutorials->ActiveTutorial() : nullptr)
        tutorial->Object().SetActive(show);
}

MiniGameController* MiniGamesOf(Player* player) {
    return player ? player->MiniGames.Get() : nullptr;
}

// Called around both adverts and breaks, at the start and at the end; a missing player or movement
// component is simply skipped.
void ReinitializeMovement(Player* player) {
    if (player && player->Movement()) player->Movement()->Reinitialize();
}

}  // namespace

// With capacity 100, multiplier 1.5 and power 2 this gives 2 x 100 x 2.25 = 450. A negative
// multiplier with a fractional power yields NaN, and zero with a negative power yields infinity;
// both become 0 here, so that neither reaches the player's energy.
float ProteinPowderController::BreakReward(int calorieCapacity, float calorieMultiplier,
                                           float powerMultiplier) {
    const float reward =
        2.0f * static_cast<float>(calorieCapacity) * std::pow(calorieMultiplier, powerMultiplier);
    return std::isfinite(reward) ? reward : 0.0f;
}

// One handler per event however often the route is taken.
template <class... Args>
void ProteinPowderController::Listen(engine::Event<Args...>& event,
                                     void (ProteinPowderController::*handler)(Args...), bool listen) {
    event.Unsubscribe(this, handler);
    if (listen) event.Subscribe(this, handler);
}

void ProteinPowderController::Awake() {
    Listen(NewInterstitialPopup::InterstitialPopUpClosed(), &ProteinPowderController::OnRewardPopupClosed,
           true);
    Listen(NewInterstitialDaySystemPopup::InterstitialPopUpClosed(),
           &ProteinPowderController::OnDayPopupClosed, true);
    // The callback may run after this object is gone, so it holds a reference that can be tested
    // rather than a bare this. The deferred callbacks below follow the same pattern.
    engine::Ref<ProteinPowderController> self(this);
    if (GameController* game = GameController::Instance()) {
        game->DoAfterInitialized([self] {
            if (self) self->Initialize();
        });
    }
}

// When the config switch is off this returns before any countdown or input subscription exists,
// and Update then has no countdown to advance.
void ProteinPowderController::Initialize() {
    GameConfig& config = GameConfig::Instance();
    if (!config.ProteinPowderAdsEnabled.Value()) return;

    if (!subscribedToInput_) {
        InputController::PressOccured().Subscribe(this, &ProteinPowderController::OnInput);
        subscribedToInput_ = true;
    }
    GameController* game = GameController::Instance();
    _player = engine::Ref<Player>(game ? game->Player() : nullptr);
    if (engine::VirtualCamera* camera = _virtualCamera.Get(); camera && _player) {
        camera->SetFollow(&_player->GetTransform());
        camera->SetLookAt(&_player->GetTransform());
    }

    // Read before the branch below because both paths need it: the interval countdown at once, or
    // OnInitialCooldownFinished later. It also serves as the limit for how old the last press may
    // be.
    _checkInterval = config.ProteinPowderAdsInterval.Seconds();

    // Without a game controller the session counts as a later one and starts directly with the
    // interval countdown.
    if (!game || !game->IsFirstSession()) {
        _intervalCooldown = std::make_unique<Cooldown>(_checkInterval, true);
        _intervalCooldown->OnCooldownFinished.Subscribe(this,
                                                        &ProteinPowderController::OnIntervalCooldownFinished);
        return;
    }
    _initialCooldown = std::make_unique<Cooldown>(config.ProteinPowderInitialCooldown.Value(), true);
    _initialCooldown->OnCooldownFinished.Subscribe(this, &ProteinPowderController::OnInitialCooldownFinished);
}

// The interval countdown is advanced before the initial one, so an interval countdown created when
// the initial one finishes gets its first tick on the next frame.
void ProteinPowderController::Update() {
    WatchRegisteredPopups();
    if (_intervalCooldown && DebugFinishKeyPressed()) _intervalCooldown->FinishCooldown();
    const float dt = engine::Time::DeltaTime();
    if (_intervalCooldown) _intervalCooldown->Update(dt);
    if (_initialCooldown) _initialCooldown->Update(dt);
}

// The events on other classes can outlive this object, so every handler has to be taken off. The
// waiting flags and a set pendingAdFinished_ tell which conditional subscriptions exist; the
// Listen calls need no flag, since Listen starts with an Unsubscribe even on first use.
void ProteinPowderController::OnDestroy() {
    if (subscribedToInput_)
        InputController::PressOccured().Unsubscribe(this, &ProteinPowderController::OnInput);
    if (waitingForMiniGame_)
        MiniGameController::MiniGameEnded().Unsubscribe(this, &ProteinPowderController::OnMiniGameEnded);
    if (waitingForPlayerCam_)
        GameController::OnPlayerCamEnabled().Unsubscribe(this, &ProteinPowderController::OnPlayerCamEnabled);
    if (waitingForGridExit_)
        GameController::OnPlayerExitGridTrigger().Unsubscribe(
            this, &ProteinPowderController::OnPlayerExitGridTrigger);
    if (pendingAdFinished_)
        ZanAdController::AdFinished().Unsubscribe(this, &ProteinPowderController::OnAdFinished);
    if (_intervalCooldown)
        _intervalCooldown->OnCooldownFinished.Unsubscribe(
            this, &ProteinPowderController::OnIntervalCooldownFinished);
    Listen(NewInterstitialPopup::InterstitialPopUpClosed(), &ProteinPowderController::OnRewardPopupClosed,
           false);
    Listen(NewInterstitialDaySystemPopup::InterstitialPopUpClosed(),
           &ProteinPowderController::OnDayPopupClosed, false);
    ListenToPopupAnswers(false);
    Listen(NewInterstitialPopup::InterstitialPopUpClosed(),
           &ProteinPowderController::OnPopupClosedWhileRegistered, false);
    Listen(NewInterstitialDaySystemPopup::InterstitialPopUpClosed(),
           &ProteinPowderController::OnPopupClosedWhileRegistered, false);
}

// Hands over from the first-session wait to the regular interval. The first attempt follows
// immediately and, unlike those of the interval countdown, does not depend on a recent press.
void ProteinPowderController::OnInitialCooldownFinished() {
    _initialCooldown->OnCooldownFinished.Unsubscribe(this,
                                                     &ProteinPowderController::OnInitialCooldownFinished);
    _intervalCooldown = std::make_unique<Cooldown>(_checkInterval, true);
    _intervalCooldown->OnCooldownFinished.Subscribe(this,
                                                    &ProteinPowderController::OnIntervalCooldownFinished);
    TryOpenProteinPowderPanel();
}

// With an interval of 60 s and the last press at 100 s, finishing at 150 s makes an attempt (50 <
// 60), while finishing at 170 s postpones it (70). A difference of exactly 60 postpones too.
// Before the first press the time counts from 0.
void ProteinPowderController::OnIntervalCooldownFinished() {
    if (engine::Time::GameTime() - _lastInputTime < _checkInterval)
        TryOpenProteinPowderPanel();
    else
        _isLastIntervalPostponed = true;
}

// The postponed flag is not cleared here but when an advert attempt or a break ends, so until then
// each further press makes another attempt. The guards on the waits below keep those repeats from
// piling up subscriptions.
void ProteinPowderController::OnInput(engine::Vector3 /*position*/) {
    _lastInputTime = static_cast<float>(engine::Time::GameTime());
    if (_isLastIntervalPostponed) TryOpenProteinPowderPanel();
}

// Each failed condition sets up one wait and returns; when the wait ends, the whole method runs
// again from the top, because an earlier condition may have changed meanwhile. A missing ads
// controller, player or game controller does not hold the attempt back.
void ProteinPowderController::TryOpenProteinPowderPanel() {
    engine::Log::Info(std::string(kTry) + "Trying to open protein powder panel");
    ZanAdController* ads = ZanAdController::Instance();
    // Readiness matters only while forced adverts are active; otherwise the attempt goes on
    // without a loaded interstitial.
    if (ads && !ads->IsInterstitialReady() && ads->IsForcedAdsActive()) {
        engine::Log::Info(std::string(kTry) + "Interstitial is not ready. Waiting for interstitial");
        if (!_waitRoutine.IsRunning())
            _waitRoutine = engine::Routines::Start(
                *this, WaitForInterstitial(engine::Ref<ProteinPowderController>(this)));
        return;
    }
    MiniGameController* miniGames = MiniGamesOf(_player.Get());
    if (miniGames && miniGames->CurrentMinigame() != MiniGames::None) {
        engine::Log::Info(std::string(kTry) + "Player is in mini game. Waiting for mini game end");
        if (!waitingForMiniGame_) {
            MiniGameController::MiniGameEnded().Subscribe(this, &ProteinPowderController::OnMiniGameEnded);
            waitingForMiniGame_ = true;
        }
        return;
    }
    GameController* game = GameController::Instance();
    if (game && !game->PlayerCamEnabled()) {
        engine::Log::Info(std::string(kTry) + "PlayerCam is not enabled. Waiting for enabling");
        if (!waitingForPlayerCam_) {
            GameController::OnPlayerCamEnabled().Subscribe(this,
                                                           &ProteinPowderController::OnPlayerCamEnabled);
            waitingForPlayerCam_ = true;
        }
        return;
    }
    if (game && game->IsPlayerInGridTrigger()) {
        engine::Log::Info(std::string(kTry) + "Player in grid trigger. Waiting for exit");
        if (!waitingForGridExit_) {
            GameController::OnPlayerExitGridTrigger().Subscribe(
                this, &ProteinPowderController::OnPlayerExitGridTrigger);
            waitingForGridExit_ = true;
        }
        return;
    }
    if (AdsGodMode()) return;

    // On this route success and failure end the same way, through OnReturnFromAd, so a failed
    // advert also costs a full interval before the next countdown ends. The break route restarts
    // the countdown in OnPanelClosed instead.
    if (GameConfig::Instance().InstantInterstitialEnabled.Value()) {
        engine::Ref<ProteinPowderController> self(this);
        StartInterstitial(
            [self](AdFormat, ZantraAds::AdUserResult) {
                if (self) self->OnReturnFromAd();
            },
            [self] {
                if (self) self->OnReturnFromAd();
            });
    } else {
        OpenPanel();
    }
}

// Also stops waiting when the ads controller disappears, since the condition could otherwise not
// come true; the new attempt then passes the readiness check. The reference is tested after the
// wait because the controller may have been destroyed during it.
engine::Routine ProteinPowderController::WaitForInterstitial(engine::Ref<ProteinPowderController> self) {
    engine::Wait ready = engine::WaitUntil([] {
        ZanAdController* ads = ZanAdController::Instance();
        return !ads || ads->IsInterstitialReady();
    });
    co_await std::move(ready);
    if (!self) co_return;
    // Cleared before the new attempt, which may find the interstitial not ready again and starts
    // another wait only if this handle is not running.
    self->_waitRoutine = {};
    self->TryOpenProteinPowderPanel();
}

// The three handlers of this kind unsubscribe and clear their flag before scheduling the retry, so
// an attempt that meets the same obstacle again can subscribe anew. The delay leaves time for the
// scene to settle, and the retry checks every condition afresh.
void ProteinPowderController::OnMiniGameEnded(MiniGames /*game*/) {
    MiniGameController::MiniGameEnded().Unsubscribe(this, &ProteinPowderController::OnMiniGameEnded);
    waitingForMiniGame_ = false;
    RetryAfterRealtime(kAfterMiniGame);
}

void ProteinPowderController::OnPlayerCamEnabled() {
    GameController::OnPlayerCamEnabled().Unsubscribe(this, &ProteinPowderController::OnPlayerCamEnabled);
    waitingForPlayerCam_ = false;
    RetryAfterRealtime(kAfterPlayerCam);
}

void ProteinPowderController::OnPlayerExitGridTrigger() {
    GameController::OnPlayerExitGridTrigger().Unsubscribe(this,
                                                          &ProteinPowderController::OnPlayerExitGridTrigger);
    waitingForGridExit_ = false;
    RetryAfterRealtime(kAfterGridExit);
}

void ProteinPowderController::RetryAfterRealtime(float seconds) {
    engine::Ref<ProteinPowderController> self(this);
    ZantraCoroutine::CoroutineController::DoAfterGivenTime(seconds, [self] {
        if (self) self->TryOpenProteinPowderPanel();
    });
}

// Clearing the postponed flag together with the restart stops the next press from launching an
// attempt before the new interval has run.
void ProteinPowderController::OnReturnFromAd() {
    ReinitializeMovement(_player.Get());
    if (_intervalCooldown) _intervalCooldown->ResetCooldown();
    _isLastIntervalPostponed = false;
}

// Picks one of three routes by config: the reward popup, the day-system popup, or the advert
// directly, with the reward popup taking precedence if both are enabled. On the popup routes this
// only registers the popup and stores the actions; the advert starts later, in
// OnPopupStartInterstitial.
void ProteinPowderController::StartInterstitial(AdFinishedAction onAdFinished, AdFailedAction onFail) {
    // A popup that the popup manager dropped, or that went without closing, holds nothing back.
    if (_isPopupOpen) ForgetDroppedPopup(GameContentTypes::NewInterstitialPopup);
    if (_isDayPopupOpen) ForgetDroppedPopup(GameContentTypes::NewInterstitialDaySystemPopup);
    engine::Log::Info(std::string("_isPopupinCooldown, _isPopupRegistered: ") + BoolText(_isPopupinCooldown) +
                      "," + BoolText(_isPopupRegistered));
    // Leaving here runs neither action. The block lifts when the registered popup closes or is
    // dropped, and when the delay set in OnInterstitialAdsDelayed has passed.
    if (_isPopupinCooldown || _isPopupRegistered) return;

    ZanAdController* ads = ZanAdController::Instance();
    if (GameConfig::NewInterstitialSystemEnabled().Value()) {
        if (_isPopupOpen) return;
        _isPopupOpen = true;
        popupAdFinished_ = std::move(onAdFinished);
        popupAdFailed_ = std::move(onFail);
        if (ZantraNavigation::PopupManager* popups = ZantraNavigation::Nav::Popup())
            popups->Register(GameContentTypes::NewInterstitialPopup, ZantraNavigation::NavigationType::Stack);
        Listen(NewInterstitialPopup::StartInterstitialAd(),
               &ProteinPowderController::OnPopupStartInterstitial, true);
        // Only without forced adverts may this popup answer with a delay, and only then does it
        // count as registered until it closes. The day-system route below does both in every case.
        if (!ads || !ads->IsForcedAdsActive()) {
            _isPopupRegistered = true;
            Listen(NewInterstitialPopup::InterstitialAdsDelayed(),
                   &ProteinPowderController::OnInterstitialAdsDelayed, true);
            Listen(NewInterstitialPopup::InterstitialPopUpClosed(),
                   &ProteinPowderController::OnPopupClosedWhileRegistered, true);
        }
        // Checked right after registering: a popup that is neither active nor queued by now gives
        // no answer, so the attempt fails at once instead of leaving its flags set. This also
        // covers a missing popup manager.
        if (ForgetDroppedPopup(GameContentTypes::NewInterstitialPopup)) FailPopupAttempt();
        return;
    }
    if (GameConfig::NewInterstitialDaySystemEnabled().Value()) {
        if (_isDayPopupOpen) return;
        _isDayPopupOpen = true;
        _isPopupRegistered = true;
        popupAdFinished_ = std::move(onAdFinished);
        popupAdFailed_ = std::move(onFail);
        if (NewInterstitialDaySystemManager* manager = NewInterstitialDaySystemManager::Instance())
            manager->RegisterPopup();
        Listen(NewInterstitialDaySystemPopup::StartInterstitial(),
               &ProteinPowderController::OnPopupStartInterstitial, true);
        Listen(NewInterstitialDaySystemPopup::InterstitialAdsDelayed(),
               &ProteinPowderController::OnInterstitialAdsDelayed, true);
        Listen(NewInterstitialDaySystemPopup::InterstitialPopUpClosed(),
               &ProteinPowderController::OnPopupClosedWhileRegistered, true);
        if (ForgetDroppedPopup(GameContentTypes::NewInterstitialDaySystemPopup)) FailPopupAttempt();
        return;
    }
    StartAdvertNow(std::move(onAdFinished), std::move(onFail));
}

// Covers both popups' events at once, so callers can drop the subscriptions without knowing which
// route registered the popup.
void ProteinPowderController::ListenToPopupAnswers(bool listen) {
    Listen(NewInterstitialPopup::StartInterstitialAd(), &ProteinPowderController::OnPopupStartInterstitial,
           listen);
    Listen(NewInterstitialPopup::InterstitialAdsDelayed(), &ProteinPowderController::OnInterstitialAdsDelayed,
           listen);
    Listen(NewInterstitialDaySystemPopup::StartInterstitial(),
           &ProteinPowderController::OnPopupStartInterstitial, listen);
    Listen(NewInterstitialDaySystemPopup::InterstitialAdsDelayed(),
           &ProteinPowderController::OnInterstitialAdsDelayed, listen);
}

// The stored actions are moved out before the advert starts. That empties popupAdFailed_, which
// ends the per-frame watch, and keeps the popup's later disappearance from failing an attempt
// already answered.
void ProteinPowderController::OnPopupStartInterstitial() {
    StartAdvertNow(std::exchange(popupAdFinished_, nullptr), std::exchange(popupAdFailed_, nullptr));
}

// The popup chose to postpone: its answers are no longer listened to, and StartInterstitial turns
// requests away for one interval.
void ProteinPowderController::OnInterstitialAdsDelayed(bool /*delayed*/) {
    ListenToPopupAnswers(false);
    _isPopupinCooldown = true;
    engine::Ref<ProteinPowderController> self(this);
    ZantraCoroutine::CoroutineController::DoAfterGivenTime(_checkInterval, [self] {
        ProteinPowderController* pacing = self.Get();
        if (!pacing) return;
        // Lifted before the countdown is finished, because an attempt made from there would
        // otherwise be turned away by this very flag.
        pacing->_isPopupinCooldown = false;
        if (pacing->_intervalCooldown) pacing->_intervalCooldown->FinishCooldown();
    });
}

// Separate from OnRewardPopupClosed and OnDayPopupClosed, which stay subscribed from Awake to
// OnDestroy and clear the open flags. This one listens for a single registration, on whichever
// popup closes first.
void ProteinPowderController::OnPopupClosedWhileRegistered() {
    Listen(NewInterstitialPopup::InterstitialPopUpClosed(),
           &ProteinPowderController::OnPopupClosedWhileRegistered, false);
    Listen(NewInterstitialDaySystemPopup::InterstitialPopUpClosed(),
           &ProteinPowderController::OnPopupClosedWhileRegistered, false);
    _isPopupRegistered = false;
}

void ProteinPowderController::OnRewardPopupClosed() {
    _isPopupOpen = false;
}

void ProteinPowderController::OnDayPopupClosed() {
    _isDayPopupOpen = false;
}

// Not a plain query: when it returns true it has already cleared the popup's open flag, dropped
// the answer subscriptions and ended the registration. It leaves the stored actions alone; callers
// that must fail the attempt do so through FailPopupAttempt.
bool ProteinPowderController::ForgetDroppedPopup(const std::string& contentType) {
    ZantraNavigation::PopupManager* popups = ZantraNavigation::Nav::Popup();
    if (popups && (popups->CompareActiveContentType(contentType) || popups->ExistsInQueue(contentType)))
        return false;
    engine::Log::Warning("[ProteinPowderController] \"" + contentType +
                         "\" is neither shown nor waiting; the interstitials go on without it.");
    if (contentType == GameContentTypes::NewInterstitialPopup)
        _isPopupOpen = false;
    else
        _isDayPopupOpen = false;
    ListenToPopupAnswers(false);
    if (_isPopupRegistered) OnPopupClosedWhileRegistered();
    return true;
}

void ProteinPowderController::WatchRegisteredPopups() {
    // Only while a popup has yet to answer: one the popup manager dropped in the meantime would otherwise
    // hold the interstitials back for the rest of the session.
    if (!popupAdFailed_) return;
    bool dropped = false;
    if (_isPopupOpen) dropped = ForgetDroppedPopup(GameContentTypes::NewInterstitialPopup) || dropped;
    // The call stands to the left of the || so that it still runs, and clears its flags, when the
    // first popup was already found dropped.
    if (_isDayPopupOpen)
        dropped = ForgetDroppedPopup(GameContentTypes::NewInterstitialDaySystemPopup) || dropped;
    if (dropped) FailPopupAttempt();
}

// The action is taken out of the member before it is called, so if it starts a new attempt, the
// actions stored by that attempt are not wiped afterwards.
void ProteinPowderController::FailPopupAttempt() {
    popupAdFinished_ = nullptr;
    if (AdFailedAction failed = std::exchange(popupAdFailed_, nullptr)) failed();
}

// Any answer other than AdStarted counts as a failure, as does a missing ads controller. On a
// start the finished action is kept for OnAdFinished; on a failure the failed action runs before
// this returns.
void ProteinPowderController::StartAdvertNow(AdFinishedAction onAdFinished, AdFailedAction onFail) {
    ListenToPopupAnswers(false);
    ZanAdController* ads = ZanAdController::Instance();
    const std::string answer =
        ads ? ads->StartInterstitial() : std::string(ZantraAds::StartInterstitialResult::AdFailed);
    if (answer == ZantraAds::StartInterstitialResult::AdStarted) {
        ReinitializeMovement(_player.Get());
        // A pending action means the handler is already subscribed, so this test must come before
        // the assignment below. A second start replaces the earlier action without adding a second
        // handler.
        if (!pendingAdFinished_)
            ZanAdController::AdFinished().Subscribe(this, &ProteinPowderController::OnAdFinished);
        pendingAdFinished_ = std::move(onAdFinished);
        engine::Log::Info("StartInterstitial Instant interstitial started");
        return;
    }
    if (onFail) onFail();
    engine::Log::Warning("StartInterstitial Instant interstitial failed");
}

// Endings of other formats are ignored and leave the subscription in place; a rewarded video ends
// the wait just as an interstitial does.
void ProteinPowderController::OnAdFinished(AdFormat format, ZantraAds::AdUserResult result) {
    if (format != AdFormat::Interstitial && format != AdFormat::RewardedVideo) return;
    ZanAdController::AdFinished().Unsubscribe(this, &ProteinPowderController::OnAdFinished);
    // Emptied before the call, because the action may start another advert, and StartAdvertNow
    // reads this member to decide whether to subscribe. The explicit nullptr is needed since a
    // moved-from function has no guaranteed state.
    AdFinishedAction finished = std::move(pendingAdFinished_);
    pendingAdFinished_ = nullptr;
    if (finished) finished(format, result);
}

// Sets up the close-up, the shaker and the player's animation, then shows the panel. The panel
// gets two callbacks: one ends the break through OnPanelClosed, the other lets it request an
// advert through StartInterstitial. What is switched here has its counterpart in OnPanelClosed.
void ProteinPowderController::OpenPanel() {
    engine::VirtualCamera* camera = _virtualCamera.Get();
    if (camera) camera->Object().SetActive(true);
    CollectRenderersNearby();
    if (!_renderToggler.IsRunning())
        _renderToggler =
            engine::Routines::Start(*this, HideRenderersLater(engine::Ref<ProteinPowderController>(this)));

    ShowShaker(true);
    Player* player = _player.Get();
    ReinitializeMovement(player);
    if (player && player->Animations()) player->Animations()->TriggerShakerShakingAnimation();
    ShowActiveTutorial(false);

    ZantraNavigation::PanelManager* panels = ZantraNavigation::Nav::Panel();
    ZantraNavigation::PanelView* active = panels ? panels->ActivePanelView() : nullptr;
    // Must be read before ChangePanel, after which the active panel is no longer the one to return
    // to. An empty string means there was none.
    panelBeforeBreak_ = active ? active->ContentType() : std::string();
    engine::Ref<ProteinPowderController> self(this);
    auto params = std::make_shared<ProteinPowderPanelParams>(
        [self](bool isSuccess) {
            if (self) self->OnPanelClosed(isSuccess);
        },
        [self](AdFinishedAction finished, AdFailedAction failed) {
            if (self) self->StartInterstitial(std::move(finished), std::move(failed));
        });
    if (panels) panels->ChangePanel(std::move(params));
}

engine::Routine ProteinPowderController::HideRenderersLater(engine::Ref<ProteinPowderController> self) {
    co_await engine::WaitForSeconds(kHideDelay);
    if (!self) co_return;
    // Gathered again because the camera and the objects around it may have moved during the delay;
    // the list made in OpenPanel could be out of date.
    self->CollectRenderersNearby();
    self->HideRenderers();
    self->_renderToggler = {};
}

// Rebuilds the list from scratch. An object reached through several colliders can appear more than
// once, which HideRenderers allows for.
void ProteinPowderController::CollectRenderersNearby() {
    _renderersNearby.clear();
    engine::VirtualCamera* camera = _virtualCamera.Get();
    if (camera) {
        const engine::Vector3 centre = camera->GetTransform().Position();
        for (engine::Collider* collider :
             engine::Physics::OverlapSphere(centre, kNearbyRadius, _layersToBeIgnored))
            for (engine::Renderer* renderer :
                 collider->Object().GetComponentsInChildren<engine::Renderer>(true))
                _renderersNearby.emplace_back(renderer);
    }
    // The guide's arrow is added wherever it stands, without regard to the radius, and even when
    // there is no camera.
    if (NavigationController* guide = NavigationController::Instance())
        if (auto* arrow = guide->Object().GetComponentInChildren<engine::Renderer>(true))
            _renderersNearby.emplace_back(arrow);
}

// Records each renderer's state once before switching it off. If an enabled renderer is listed
// twice, the first pass stores true; storing again would record false, and RestoreRenderers,
// applying both in order, would leave it off.
void ProteinPowderController::HideRenderers() {
    for (const engine::Ref<engine::Renderer>& ref : _renderersNearby) {
        engine::Renderer* renderer = ref.Get();
        if (!renderer) continue;
        bool known = false;
        for (const HiddenRenderer& hidden : hidden_) known = known || hidden.renderer.Get() == renderer;
        // A renderer the break already switched off keeps the state it had before the break.
        if (!known) hidden_.push_back({ref, renderer->Enabled()});
        renderer->SetEnabled(false);
    }
}

// Renderers destroyed during the break are skipped. Emptying the list lets the next break record
// fresh states.
void ProteinPowderController::RestoreRenderers() {
    for (const HiddenRenderer& hidden : hidden_)
        if (engine::Renderer* renderer = hidden.renderer.Get()) renderer->SetEnabled(hidden.wasEnabled);
    hidden_.clear();
}

// One texture is drawn per call and put on all the shaker's renderers, so its parts match. Hiding,
// or an empty texture list, leaves the materials as they are.
void ProteinPowderController::ShowShaker(bool show) {
    Player* player = _player.Get();
    engine::SceneObject* shaker = player ? player->Shaker.Get() : nullptr;
    if (!shaker) return;
    shaker->SetActive(show);
    if (!show || _shakerTextures.empty()) return;
    const std::string& texture = _shakerTextures[static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(_shakerTextures.size())))];
    for (engine::Renderer* renderer : shaker->GetComponentsInChildren<engine::Renderer>(true))
        if (engine::MaterialRef material = renderer->GetMaterial()) material->SetMainTexture(texture);
}

// Undoes OpenPanel and pays the reward whatever the success argument says. The previous panel
// comes back first, or the in-game panel if none was active.
void ProteinPowderController::OnPanelClosed(bool /*isSuccess*/) {
    if (ZantraNavigation::PanelManager* panels = ZantraNavigation::Nav::Panel())
        panels->ChangePanel(panelBeforeBreak_.empty() ? std::string(GameContentTypes::InGamePanel)
                                                      : panelBeforeBreak_);
    if (_intervalCooldown) _intervalCooldown->ResetCooldown();
    // Stopped before restoring: if the break closes within the 1.5 s delay, the routine would
    // otherwise hide the scenery after the break had ended, with nothing left to bring it back.
    _renderToggler.Stop();
    _renderToggler = {};
    RestoreRenderers();
    if (engine::VirtualCamera* camera = _virtualCamera.Get()) camera->Object().SetActive(false);

    ShowShaker(false);
    Player* player = _player.Get();
    ReinitializeMovement(player);
    if (player && player->Animations()) player->Animations()->ResetAnimator();
    ShowActiveTutorial(true);

    GameConfig& config = GameConfig::Instance();
    // Computed from the capacity and config values at closing time, so a change during the break
    // counts.
    const float reward =
        BreakReward(PlayerData::Instance().CalorieCapacity(), config.ProteinPowderCalorieMultiplier.Value(),
                    config.ProteinPowderPowerMultiplier.Value());
    if (CalorieController* calories = CalorieController::Instance()) calories->AddEnergy(reward);
    _isLastIntervalPostponed = false;
}

}  // namespace game
