#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/activities/minigames/IMiniGame.h"
#include "game/activities/pens/AnimalFarmerBehaviour.h"
#include "game/world/animals/AnimalType.h"

namespace game {

class MiniGameController;
class RageModeBehaviour;

// The avatar's pen farmer: it offers the pen's suggested job on the start panel as an activity of kind
// Animal, hands out the job's tool when the player starts, and sells rage mode for a rewarded start.
class PlayerAnimalFarmerBehaviour : public AnimalFarmerBehaviour, public IMiniGame {
  public:
    // Ask the start panel to show itself for this farmer, to hide, to return to its default look.
    static engine::Event<IMiniGame*>& ShowAnimalFarmerUI();
    static engine::Event<>& HideAnimalFarmerUI();
    static engine::Event<>& ResetAnimalFarmerUI();

    // Scene data.
    engine::Ref<game::RageModeBehaviour> _rageModeBehaviour;

    engine::Event<>& MiniGameActiveStateChanged() override { return miniGameActiveStateChanged_; }
    bool IsMiniGameActive() const override { return _miniGameActivate; }
    std::string RewardedReason() const override;
    MiniGames MiniGameType() const override { return MiniGames::Animal; }
    bool HaveRageMode() const override { return true; }
    bool IsFreeRewarded() const override { return false; }
    void StartMiniGame() override;
    void StartMiniGameWithReward(bool startMiniGame) override;
    void OnShowMiniGameStartUI(MiniGameStartUIElement* uiElement, MiniGameBar* miniGameBar) override;
    void OnMiniGameStartUIActiveStateChanged(bool active) override;

    void FarmAreaEntered(AnimalFarmBehaviour* pen) override;
    void FarmAreaExit(AnimalFarmBehaviour* pen) override;

    static std::string TutorialKey(AnimalFarmWorkingType workingType);
    AnimalFarmWorkingType OfferedWorkingType() const { return _currentWorkingType; }

    void OnDestroy() override;

  private:
    MiniGameController* Dispatcher() const;
    bool IsRageContinues() const;
    void SetMiniGameActive(bool active);
    void StopActiveTutorial();
    void OnAnimalFarmButtonClicked(bool isRewarded);
    void ShowMiniGameUI(AnimalFarmWorkingType workingType, game::AnimalType animalType);
    void HideMiniGameUI();
    void SubscribePen(AnimalFarmBehaviour& pen);
    void UnsubscribePen(AnimalFarmBehaviour& pen);
    void OnAllFeedingTroughFilled();
    void OnSuggestedWorkChanged(AnimalFarmWorkingType workingType, game::AnimalType animalType);
    void OnRageStarted();
    void OnRageEnded();

    AnimalFarmWorkingType _currentWorkingType = static_cast<AnimalFarmWorkingType>(0);
    game::AnimalType _currentAnimalType = static_cast<game::AnimalType>(0);
    engine::Ref<AnimalFarmBehaviour> _currentFarm;
    bool _miniGameActivate = false;
    bool _initialRageFlag = false;
    engine::Event<> miniGameActiveStateChanged_;
};

}  // namespace game
