#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/activities/farms/FarmerBehaviour.h"
#include "game/activities/minigames/IMiniGame.h"
#include "game/core/economy/ICalorieSource.h"

namespace game {

class MiniGameController;
class NavigationTutorialTarget;
class Player;
class RageModeBehaviour;

// The avatar's crop farmer: it turns the farm group the avatar stands in into a startable activity of
// kind Farm. The start panel shows the group's step; a start hands the avatar that step's tool, a rewarded
// start the rewarded tool under rage mode (the first one may be free). Every unit of produce of the
// player's harvests pays its calories at once.
class PlayerFarmerBehaviour : public FarmerBehaviour, public IMiniGame, public ICalorieSource {
  public:
    // Ask the start panel to show itself for this farmer, to hide, to return to its default look.
    static engine::Event<IMiniGame*>& ShowFarmerUI();
    static engine::Event<>& HideFarmerUI();
    static engine::Event<>& ResetFarmerUI();

    // Scene data.
    engine::Ref<game::RageModeBehaviour> _rageModeBehaviour;

    engine::Event<>& MiniGameActiveStateChanged() override { return miniGameActiveStateChanged_; }
    bool IsMiniGameActive() const override { return _miniGameActive; }
    std::string RewardedReason() const override;
    MiniGames MiniGameType() const override { return MiniGames::Farm; }
    bool HaveRageMode() const override { return true; }
    bool IsFreeRewarded() const override;
    void StartMiniGame() override;
    void StartMiniGameWithReward(bool startMiniGame) override;
    void OnShowMiniGameStartUI(MiniGameStartUIElement* uiElement, MiniGameBar* miniGameBar) override;
    void OnMiniGameStartUIActiveStateChanged(bool active) override;

    CalorieSourceKind SourceKind() const override { return CalorieSourceKind::PlayerCropFarmer; }
    int ShareCount() const override { return CollectSize(); }

    static std::string TutorialKey(FarmWorkingType step);
    // The guide goal of the first registered farm that has one.
    NavigationTutorialTarget* GetNavigationTutorialTarget() const;
    // Calories of one unit of produce: the first registered farm's yield at the calorie storage level,
    // times the group's ready crop farms, over their points, over the point's units, times the farm's
    // multiplier, in single precision and in this order.
    float GetCalorieAmount(int collectSize) override;

    void OnDestroy() override;

  protected:
    void OnSyncFarmEntered() override;
    void OnSyncFarmExit() override;
    void OnSyncFarmCompleted(FarmWorkingType next) override;
    void CollectCallback(float calorieAmount) override;
    bool IsPlayerFarmer() const override { return true; }

  private:
    game::Player* Avatar() const;
    MiniGameController* Dispatcher() const;
    // Rage mode and the hand tutorials of the start panel, where the farmer reaches them.
    bool IsRageContinues() const;
    void StartRage();
    void ToggleRageUI(bool on);
    void StopActiveTutorial();
    void PlayTutorial(FarmWorkingType step);
    void SetMiniGameActive(bool active);
    void OnFarmButtonClicked(bool rewarded);
    void PrepareTool(FarmWorkingType step, bool rewarded);
    void ShowMinigameUI(FarmWorkingType step);
    void HideMiniGameUI();
    void ResetMiniGameUI();
    void StartMiniGameInstant();
    void ShowMiniGameUIOnRageStarted();
    void HideMiniGameUIOnRageEnded();
    // The rage-end handler is added and removed in several places, each removal taking back one addition;
    // it stays subscribed while any addition is outstanding and runs once per end of rage.
    void AddRageEndHandler();
    void RemoveRageEndHandler();
    void OnRageEnded();
    void OnRageStarted();
    void ListenForRageStart(bool instant);

    bool _miniGameActive = false;
    bool _initialRageFlag = false;
    bool _instantStarted = false;
    int rageEndHandlers_ = 0;
    bool rageStartListening_ = false;
    bool rageStartInstant_ = false;
    engine::Event<> miniGameActiveStateChanged_;
};

}  // namespace game
