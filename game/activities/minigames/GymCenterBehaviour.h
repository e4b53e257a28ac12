#pragma once

#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "game/activities/minigames/BaseMiniGameBehaviour.h"
#include "game/activities/minigames/RapidTapPacer.h"

namespace engine {
class VirtualCamera;
}

namespace game {

class AnimationBehaviour;
class NavigationTutorialTarget;
class MiniGameController;

// The gym mat. The avatar runs to the mat, lies down for a push-up or a sit-up (drawn for each run) and
// exercises by taps: in rapid mode quick taps push one long repetition up while it sinks back between them,
// each tap burning a little and the repetition's effort point a whole one; in single-tap mode every tap is
// one repetition, and the tap after `_setLimit` of them gets the avatar up. A run ends when the avatar is up.
class GymCenterBehaviour : public BaseMiniGameBehaviour {
  public:
    static constexpr std::string_view _situpStartAnimationString = "Situp";
    static constexpr std::string_view _pushUpAnimationString = "PushUp";
    static constexpr int PushUp = 0;
    static constexpr int SitUp = 1;
    // Share of a repetition's amount that one rapid tap burns.
    static constexpr float RapidTapShare = 0.077f;
    static constexpr float SingleTapCoinChance = 20.0f;
    // Seconds of walking per unit of horizontal distance to the mat.
    static constexpr float WalkSecondsPerUnit = 0.25f;

    // Scene data.
    bool _singleTap = false;
    int _setLimit = 4;
    engine::Ref<engine::Transform> _matTransform;
    engine::Ref<engine::VirtualCamera> VCam;
    // The guide's goal at this spot, completed by a start; none when the guide does not lead here.
    engine::Ref<game::NavigationTutorialTarget> NavigationTutorialTarget;

    std::string RewardedReason() const override { return "GymCenter"; }
    MiniGames MiniGameType() const override { return MiniGames::GymCenter; }
    bool HaveRageMode() const override { return false; }

    void StartMiniGame() override;
    void OnShowMiniGameStartUI(MiniGameStartUIElement* uiElement, MiniGameBar* miniGameBar) override;
    // The HUD's exit button, through the dispatcher: the avatar gets up and the run ends once it is up;
    // nothing of the run burns meanwhile.
    void Stop();

    int CurrentSport() const { return _currentSport; }
    int Set() const { return _set; }

  protected:
    void OnDestroy() override;

  private:
    void StartGymCenterMiniGame();
    void GetInPosition(engine::Vector3 matPosition);
    void OnArrived();
    void OnStartEnd();
    void OnTap(engine::Vector3 position);
    void OnEnd();
    void BurnPerMove();
    void GetDown();
    void EndSet();
    void OnSportEndAnimationEnded();
    void ToggleSport(bool on);
    void RemoveHandlers();
    AnimationBehaviour* Animations() const;
    MiniGameController* Dispatcher() const;

    engine::Ref<MiniGameStartUIElement> _uiElement;
    engine::Ref<MiniGameBar> _miniGameBar;
    int _currentSport = PushUp;
    int _set = 0;
    RapidTapPacer pacer_;
};

}  // namespace game
