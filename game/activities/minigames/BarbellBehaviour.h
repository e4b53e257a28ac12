#pragma once

#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "game/activities/minigames/BaseMiniGameBehaviour.h"
#include "game/activities/minigames/RapidTapPacer.h"

namespace engine {
class VirtualCamera;
}

namespace game {

class AnimationBehaviour;
class NavigationTutorialTarget;
class MiniGameController;

// The barbell spot. The avatar steps to the bar, picks it up into its hands and lifts it by taps: in rapid
// mode (the default) quick taps push one long lift up while it sinks back between them, each tap burning a
// little and the top a whole lift; in single-tap mode (the remote switch "isBarbellSingleTapSet") every tap
// is one whole lift, `_setLimit` of them a run. The lift's clip events pace both.
class BarbellBehaviour : public BaseMiniGameBehaviour {
  public:
    static constexpr std::string_view BarbellAnimationString = "Snatch";
    // Share of a lift's amount that one rapid tap burns.
    static constexpr float RapidTapShare = 0.03f;
    static constexpr float SingleTapCoinChance = 20.0f;
    // How the bar sits in the avatar's hands.
    static constexpr engine::Vector3 HeldEulerAngles{3.2f, -90.0f, -165.2f};

    // Scene data.
    engine::Ref<engine::SceneObject> _barbell;
    engine::Ref<engine::Transform> _playerPos;
    engine::Ref<engine::VirtualCamera> _vCam;
    // The guide's goal at this spot, completed by a start; none when the guide does not lead here.
    engine::Ref<game::NavigationTutorialTarget> NavigationTutorialTarget;
    int _setLimit = 5;

    std::string RewardedReason() const override { return "Barbell"; }
    MiniGames MiniGameType() const override { return MiniGames::Barbell; }
    bool HaveRageMode() const override { return false; }

    // The remote switch, read when a run starts; a run keeps the mode it started in.
    static bool _singleTap();
    std::string HapticRoutineKey() const;

    void Awake() override;
    void StartMiniGame() override;
    void OnShowMiniGameStartUI(MiniGameStartUIElement* uiElement, MiniGameBar* miniGameBar) override;
    // The HUD's exit button, through the dispatcher: the run ends at once, a pick-up still waiting for the
    // avatar's pose included, and the current activity ends before the start panel takes the spot again.
    void Stop();

    int Set() const { return _set; }
    bool MiniGameInProgress() const { return _miniGameInProgress; }
    bool IsPickingUp() const { return pickUp_.IsRunning(); }

  protected:
    void OnDestroy() override;

  private:
    void StartBarbellMiniGame();
    void StopBarbellMiniGame();
    engine::Routine HoldBarbellDelayed();
    void OnTap(engine::Vector3 position);
    void PutDown();
    void OnSingleTapBarbelUp();
    void OnSingleTapBarbellEnd();
    void RemoveHandlers();
    AnimationBehaviour* Animations() const;
    MiniGameController* Dispatcher() const;

    engine::Ref<MiniGameStartUIElement> _uiElement;
    engine::Ref<MiniGameBar> _miniGameBar;
    bool _miniGameInProgress = false;
    bool singleTapRun_ = false;
    int _set = 0;
    RapidTapPacer pacer_;
    engine::RoutineHandle pickUp_;
    engine::Vector3 restPosition_;
    engine::Quaternion restRotation_;
    engine::Vector3 restScale_{1.0f, 1.0f, 1.0f};
};

}  // namespace game
