#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "game/core/economy/UpgradeTypes.h"
#include "game/screens/guidance/UINavigationTutorialController.h"

namespace ZantraAds {
class RewardedButtonBehaviour;
}  // namespace ZantraAds

namespace game {

class MovingIconAnimator;

// The energy centre's card in the in-game panel: the energy and the calorie capacity side by side, each
// offered as a paid upgrade when affordable, else for a rewarded advert when online, else disabled. It is
// rebuilt whenever it is shown and after every capacity upgrade while it shows, and keeps nothing between
// openings.
class CapacityContainer : public engine::Behaviour {
  public:
    // The card's close button was pressed.
    static engine::Event<>& OnCapacityContainerClosed();
    // A capacity was upgraded through the card.
    engine::Event<>& UpgradeBarnParticle() { return upgradeBarnParticle_; }

    // What a part offers, from the affordability and the connection at build time.
    enum class Variant { Positive, Negative, Ad };
    static Variant ChooseVariant(bool affordable, bool online);

    // Scene data: the energy part.
    engine::Ref<engine::SceneObject> _energyCapacityPositiveContainer;
    engine::Ref<engine::SceneObject> _energyCapacityNegativeContainer;
    engine::Ref<engine::SceneObject> _energyCapacityAdContainer;
    engine::Ref<engine::Text> _energyCapacityPositiveLevelText;
    engine::Ref<engine::Text> _energyCapacityNegativeLevelText;
    engine::Ref<engine::Text> _energyCapacityAdLevelText;
    engine::Ref<engine::Text> _energyCapacityPositivePriceText;
    engine::Ref<engine::Text> _energyCapacityNegativePriceText;
    engine::Ref<engine::Text> _energyCapacityPositiveUpgradeText;
    engine::Ref<engine::Text> _energyCapacityNegativeUpgradeText;
    engine::Ref<engine::Text> _energyCapacityAdUpgradeText;
    engine::Ref<engine::Text> _energyCapacityPositiveCurrentValueText;
    engine::Ref<engine::Text> _energyCapacityNegativeCurrentValueText;
    engine::Ref<engine::Text> _energyCapacityAdCurrentValueText;
    engine::Ref<ZantraAds::RewardedButtonBehaviour> _energyCapacityRewarded;
    engine::Ref<MovingIconAnimator> _movingIconAnimatorEnergy;
    engine::Ref<engine::SceneObject> _energyPositiveUpgradeFreeText;
    engine::Ref<engine::SceneObject> _energyNegativeUpgradeFreeText;
    engine::Ref<engine::SceneObject> _energyPositiveUpgradeButtonTexts;
    engine::Ref<engine::SceneObject> _energyNegativeUpgradeButtonTexts;

    // Scene data: the calorie part.
    engine::Ref<engine::SceneObject> _calorieCapacityPositiveContainer;
    engine::Ref<engine::SceneObject> _calorieCapacityNegativeContainer;
    engine::Ref<engine::SceneObject> _calorieCapacityAdContainer;
    engine::Ref<engine::Text> _calorieCapacityPositiveLevelText;
    engine::Ref<engine::Text> _calorieCapacityNegativeLevelText;
    engine::Ref<engine::Text> _calorieCapacityAdLevelText;
    engine::Ref<engine::Text> _calorieCapacityPositivePriceText;
    engine::Ref<engine::Text> _calorieCapacityNegativePriceText;
    engine::Ref<engine::Text> _calorieCapacityPositiveUpgradeText;
    engine::Ref<engine::Text> _calorieCapacityNegativeUpgradeText;
    engine::Ref<engine::Text> _calorieCapacityAdUpgradeText;
    engine::Ref<engine::Text> _calorieCapacityPositiveCurrentValueText;
    engine::Ref<engine::Text> _calorieCapacityNegativeCurrentValueText;
    engine::Ref<engine::Text> _calorieCapacityAdCurrentValueText;
    engine::Ref<ZantraAds::RewardedButtonBehaviour> _calorieCapacityRewarded;
    engine::Ref<MovingIconAnimator> _movingIconAnimatorCalorie;
    engine::Ref<engine::SceneObject> _caloriePositiveUpgradeFreeText;
    engine::Ref<engine::SceneObject> _calorieNegativeUpgradeFreeText;
    engine::Ref<engine::SceneObject> _caloriePositiveUpgradeButtonTexts;
    engine::Ref<engine::SceneObject> _calorieNegativeUpgradeButtonTexts;

    // Builds the energy part, then the calorie part.
    void Initialize();
    void Reset();

    // Scene-bound handlers.
    void OnEnergyCapacityUpgradeClick();
    void OnCalorieCapacityUpgradeClick();
    void OnEnergyRewardedClick();
    void OnCalorieRewardedClick();
    void OnCloseButtonClicked();

    // Completion of the card's hand tutorial; an upgrade made through the card completes it too.
    void UITutorialCompleted(const std::string& key, UITutorialType type);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void InitializeEnergyCapacity();
    void InitializeCalorieCapacity();
    void ConsiderCalorieTutorial(bool affordableOrOnline);
    void UpgradeButtonTexts();
    void OnWorkerStorageUpgradeDone(UpgradeTypes type);
    void OnEnergyAdResulted(bool watched);
    void OnCalorieAdResulted(bool watched);
    void StopAdResult(const engine::Ref<ZantraAds::RewardedButtonBehaviour>& button,
                      void (CapacityContainer::*handler)(bool));
    static void PlayIconFlight(const engine::Ref<MovingIconAnimator>& animator);

    engine::Event<> upgradeBarnParticle_;
    bool upgradeSubscribed_ = false;
};

}  // namespace game
