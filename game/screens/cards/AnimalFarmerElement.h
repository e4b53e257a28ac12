#pragma once

#include "ads/ui/RewardedButtonBehaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/activities/pens/AnimalFarmWorkingType.h"
#include "game/world/animals/AnimalType.h"

namespace game {

class MiniGameController;

// A pen's small card: a feed group and a harvest group, each with a plain button, a rewarded button and a
// cover shown while offline. It is a public component for callers that want it; the pens themselves offer
// their jobs through the start panel.
class AnimalFarmerElement : public engine::Behaviour {
  public:
    // Raised by a click on either plain button.
    static engine::Event<>& AnimalFarmButtonClicked();

    // Scene data.
    engine::Ref<engine::SceneObject> FeedContainer;
    engine::Ref<engine::SceneObject> HarvestContainer;
    engine::Ref<engine::Button> FeedButton;
    engine::Ref<engine::Button> HarvestButton;
    engine::Ref<ZantraAds::RewardedButtonBehaviour> FeedRewarded;
    engine::Ref<ZantraAds::RewardedButtonBehaviour> HarvestRewarded;
    engine::Ref<engine::SceneObject> FeedNoInternetUI;
    engine::Ref<engine::SceneObject> HarvestNoInternetUI;
    engine::Ref<engine::Image> HarvestImage;
    engine::Ref<engine::Image> HarvestRewardedImage;

    void OnShowAnimalFarmerUI(AnimalFarmWorkingType type, AnimalType animalType);
    void OnHideAnimalFarmerUI();
    void OnFeedRewardedClicked();
    void OnHarvestRewardedClicked();

    void Start() override;
    void OnDestroy() override;

  private:
    void HideButtons();
    void OnAnimalFarmButtonClicked();
    void OnConnectionChanged(bool connected);
    void OnAdResulted(bool watched);
    void StartRewarded(ZantraAds::RewardedButtonBehaviour* button);
    MiniGameController* Dispatcher() const;

    bool subscribed_ = false;
};

}  // namespace game
