#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/rendering/Renderer.h"
#include "engine/routine/Routine.h"
#include "foundation/helpers/Cooldown.h"
#include "game/core/economy/MiniGames.h"
#include "game/screens/guidance/ProteinPowderPanelParams.h"

namespace game {

class Player;

// Paces the interstitial adverts: a countdown of "interstitialCooldown" seconds of play (the first
// session waits "postponeInterstitialsOnFirstSession" seconds first); when it runs out and the player
// pressed within the last interval, an attempt waits for a quiet moment (no mini-game, the player camera,
// outside a plot's purchase trigger, a loaded interstitial when adverts are forced) and then starts the
// interstitial at once or opens the protein-powder break, which pays energy when it closes. The countdown
// starts again only when an advert attempt or the break has ended.
class ProteinPowderController : public engine::Behaviour {
  public:
    using AdFinishedAction = ProteinPowderPanelParams::AdFinishedAction;
    using AdFailedAction = ProteinPowderPanelParams::AdFailedAction;

    // Scene data: the break's close-up camera and the layers of the scenery that the close-up hides.
    engine::Ref<engine::VirtualCamera> _virtualCamera;
    int _layersToBeIgnored = 0;
    // The pictures the shaker prop may wear, one drawn per break.
    std::vector<std::string> _shakerTextures;

    // The energy the break pays: 2 x capacity x multiplier ^ power, in single precision; a result that is
    // not a finite number pays nothing.
    static float BreakReward(int calorieCapacity, float calorieMultiplier, float powerMultiplier);

    // One attempt to hold a break now.
    void TryOpenProteinPowderPanel();
    // Starts the interstitial; also the break panel's start action.
    void StartInterstitial(AdFinishedAction onAdFinished, AdFailedAction onFail);

    float CheckInterval() const { return _checkInterval; }
    bool IsLastIntervalPostponed() const { return _isLastIntervalPostponed; }
    bool IsPopupOpen() const { return _isPopupOpen; }
    bool IsDayPopupOpen() const { return _isDayPopupOpen; }
    bool IsPopupinCooldown() const { return _isPopupinCooldown; }
    bool IsPopupRegistered() const { return _isPopupRegistered; }
    // The running countdowns, none before they are made.
    const Game::Scripts::Utility::Cooldown* IntervalCooldown() const { return _intervalCooldown.get(); }
    const Game::Scripts::Utility::Cooldown* InitialCooldown() const { return _initialCooldown.get(); }
    // The renderers the running break hides.
    const std::vector<engine::Ref<engine::Renderer>>& RenderersNearby() const { return _renderersNearby; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    struct HiddenRenderer {
        engine::Ref<engine::Renderer> renderer;
        bool wasEnabled = true;
    };

    void Initialize();
    void OnInitialCooldownFinished();
    void OnIntervalCooldownFinished();
    void OnInput(engine::Vector3 position);
    void OnReturnFromAd();
    void OnMiniGameEnded(MiniGames game);
    void OnPlayerCamEnabled();
    void OnPlayerExitGridTrigger();
    void OnAdFinished(ZantraUtils::Models::AdFormat format, ZantraAds::AdUserResult result);
    void RetryAfterRealtime(float seconds);

    template <class... Args>
    void Listen(engine::Event<Args...>& event, void (ProteinPowderController::*handler)(Args...),
                bool listen);
    // The routes through the interstitial reward popups, and the advert itself.
    void StartAdvertNow(AdFinishedAction onAdFinished, AdFailedAction onFail);
    void ListenToPopupAnswers(bool listen);
    void OnPopupStartInterstitial();
    void OnInterstitialAdsDelayed(bool delayed);
    void OnPopupClosedWhileRegistered();
    void OnRewardPopupClosed();
    void OnDayPopupClosed();
    // True (and the popup's flags cleared) when the popup is neither shown nor waiting to be shown.
    bool ForgetDroppedPopup(const std::string& contentType);
    void WatchRegisteredPopups();
    void FailPopupAttempt();

    void OpenPanel();
    void OnPanelClosed(bool isSuccess);
    void CollectRenderersNearby();
    void HideRenderers();
    void RestoreRenderers();
    void ShowShaker(bool show);
    engine::Routine WaitForInterstitial(engine::Ref<ProteinPowderController> self);
    engine::Routine HideRenderersLater(engine::Ref<ProteinPowderController> self);

    float _checkInterval = 0.0f;
    float _lastInputTime = 0.0f;
    std::unique_ptr<Game::Scripts::Utility::Cooldown> _intervalCooldown;
    std::unique_ptr<Game::Scripts::Utility::Cooldown> _initialCooldown;
    engine::Ref<Player> _player;
    engine::RoutineHandle _waitRoutine;
    bool _isLastIntervalPostponed = false;
    std::vector<engine::Ref<engine::Renderer>> _renderersNearby;
    engine::RoutineHandle _renderToggler;
    // The interstitial reward popups: registered and not closed yet; a popup postponed the interstitial;
    // this controller waits for a popup's answer.
    bool _isPopupOpen = false;
    bool _isDayPopupOpen = false;
    bool _isPopupinCooldown = false;
    bool _isPopupRegistered = false;
    // What the attempt that registered a popup runs when the advert the popup asks for ends or fails.
    AdFinishedAction popupAdFinished_;
    AdFailedAction popupAdFailed_;

    // Each wait keeps one handler, however many attempts meet it.
    bool waitingForMiniGame_ = false;
    bool waitingForPlayerCam_ = false;
    bool waitingForGridExit_ = false;
    bool subscribedToInput_ = false;
    // The finished action of the interstitial that runs; its handler listens while one is set.
    AdFinishedAction pendingAdFinished_;
    // What the break switched off, with the state each had before.
    std::vector<HiddenRenderer> hidden_;
    std::string panelBeforeBreak_;
};

}  // namespace game
