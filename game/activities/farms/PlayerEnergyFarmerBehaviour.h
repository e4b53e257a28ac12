#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/activities/farms/EnergyFarmerBehaviour.h"
#include "game/activities/farms/EnergyWorkingType.h"
#include "game/activities/minigames/IMiniGame.h"

namespace game {

class BaseTool;
class EnergyStatus;
class MiniGameController;
class Player;
class RageModeBehaviour;

// The avatar's energy farmer: it turns the energy-drink station into a startable activity of kind
// GatoradeFarm, offered on the start panel for the Powder and Water stages. A start hands the avatar the
// stage's tool and starts the stage; a rewarded start under rage mode shortens the stage (outside rage it
// starts rage first, and the rage-look panel then offers the rewarded start).
class PlayerEnergyFarmerBehaviour : public EnergyFarmerBehaviour, public IMiniGame {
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
    MiniGames MiniGameType() const override { return MiniGames::GatoradeFarm; }
    bool HaveRageMode() const override { return true; }
    bool IsFreeRewarded() const override;
    void StartMiniGame() override;
    void StartMiniGameWithReward(bool startMiniGame) override;
    void OnShowMiniGameStartUI(MiniGameStartUIElement* uiElement, MiniGameBar* miniGameBar) override;
    void OnMiniGameStartUIActiveStateChanged(bool active) override;

    EnergyWorkingType CurrentWorkingType() const { return _currentWorkingType; }
    BaseTool* CurrentTool() const { return _currentTool; }
    void OnFarmButtonClicked(bool rewarded);

    void FarmAreaEntered(BaseFarmBehaviour* farm) override;
    void FarmAreaExit(BaseFarmBehaviour* farm) override;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    MiniGameController* Dispatcher() const;
    bool IsRageContinues() const;
    void SetMiniGameActive(bool active);
    void PrepareTool(EnergyWorkingType kind, bool rewarded);
    void ShowMinigameUI();
    void HideMinigameUI();
    void ResetMiniGameUI();
    void OnEnergyStatusChanged(EnergyStatus* status);
    void ShowMiniGameUIOnRageStarted();
    void HideMiniGameUIOnRageEnded();
    // The rage-end handler is added and removed in several places, each removal taking back one addition;
    // it stays subscribed while any addition is outstanding and runs once per end of rage.
    void AddRageEndHandler();
    void RemoveRageEndHandler();
    void ClearInitialRageFlag();
    void ListenToFarm(EnergyFarmBehaviour* farm);
    void StopListeningToFarm();

    BaseTool* _currentTool = nullptr;
    EnergyWorkingType _currentWorkingType = EnergyWorkingType::None;
    bool _miniGameActive = false;
    bool _initialRageFlag = false;
    int rageEndHandlers_ = 0;
    bool rageStartListening_ = false;
    engine::Ref<EnergyFarmBehaviour> listenedFarm_;
    engine::Event<> miniGameActiveStateChanged_;
};

}  // namespace game
