#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "ads/engine/AdResults.h"
#include "ads/engine/ZanAd.h"
#include "backend/remote/RemoteFloat.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "foundation/device/AdFormat.h"
#include "foundation/log/ZanLog.h"

namespace ZantraAds {

// Sits on every interface button that pays its reward through a rewarded video. A start checks the
// connection, asks the advert facade for a video under a reason, keeps the button switched off while a
// loaded video is about to show, gives that video a remote time to start, and reports the outcome of the
// attempt through AdResulted. Callers start it through RewardedButtonExtensions.
//
// A watched video is reported twice with true (through the facade, then through the advert engine); the
// engine's report also comes for watched videos that other buttons started. Result callbacks therefore
// remove themselves on their first call.
class RewardedButtonBehaviour : public engine::Behaviour {
  public:
    using AdFormat = ZantraUtils::Models::AdFormat;
    using Parameters = ZanAd::Parameters;

    RewardedButtonBehaviour();

    // (RewardedVideo) whenever any button starts an attempt that passed its connection check.
    static engine::Event<AdFormat>& AdStarted();
    // This button's outcome: true when the reward is earned.
    engine::Event<bool> AdResulted;

    // The debug switch that pays every start after a second, whatever the advert does. The game installs
    // the reader of its debug options; without one the switch is off. A process-state reset removes it.
    static void SetAdsGodModeSource(std::function<bool()> source);
    static bool AdsGodMode();

    // Scene settings.
    engine::Button* RewardedButton() const { return _rewardedButton.Get(); }
    void SetRewardedButton(engine::Button* button) { _rewardedButton = engine::Ref<engine::Button>(button); }
    bool IsInteractable() const;
    const std::string& Reason() const { return _reason; }
    void SetReason(std::string reason) { _reason = std::move(reason); }
    bool IsReusable() const { return _isReusable; }
    void SetIsReusable(bool reusable) { _isReusable = reusable; }
    const ZantraGM::RemoteFloat& RewardedStartTimeout() const { return _rewardedStartTimeout; }
    // Set when the started video is on screen (or the application paused while it was due).
    bool RewardedAdStarted() const { return _rewardedAdStarted; }

    // The start with the connection check: the callback gets the check's result; offline nothing more
    // happens (the no-connection overlay is shown unless another overlay is up).
    void StartRewarded(std::function<void(bool)> connectionCheckCallback, const std::string& reason);
    // The start itself; an empty reason means the button's own.
    void StartRewarded(const std::string& reason);
    // True when connected; otherwise opens "NoInternetOverlay" (refused while another overlay is up).
    bool CheckConnection();
    void ToggleRewardedButton(bool toggle);

    void OnEnable() override;
    void OnDisable() override;

    const ZantraLog::ZanLog& Log() const { return _log; }

  private:
    void OnStarted(AdFormat format);
    void OnPauseStateChanged(bool paused);
    void OnAdRequestResult(AdFormat format, AdNetworkResult result);
    void OnRewardedVideoFinished(const std::string& reason, AdUserResult result,
                                 const Parameters& parameters);
    void OnRewardEarned(const std::string& reason, AdUserResult result, const Parameters& parameters);
    void OnAdFinished(AdFormat format, AdUserResult result);
    void OnStartTimeout(std::uint64_t attempt);

    // Ends the open attempt: drops its handlers, frees the button as the result allows, then reports.
    void Finish(AdUserResult result);
    void UnsubscribeAttempt();
    void UnsubscribeStartWatch();

    engine::Ref<engine::Button> _rewardedButton;
    std::string _reason;
    bool _isReusable = false;
    ZantraGM::RemoteFloat _rewardedStartTimeout;
    bool _rewardedAdStarted = false;
    ZantraLog::ZanLog _log;
    bool _isSubbedToRewardEarnedEventOfZanAd = false;
    // The engine whose rewarded-finished event the earned handler is on.
    engine::Ref<ZanAd> _earnedSource;
    // Numbers the attempts, so that a time-out only ever ends the attempt that scheduled it.
    std::uint64_t _attempt = 0;
    bool _isAttemptOpen = false;
};

}  // namespace ZantraAds
