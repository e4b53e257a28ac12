#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "game/world/characters/BaseNPCBehaviour.h"

namespace ZantraAds {
class RewardedButtonBehaviour;
}  // namespace ZantraAds

namespace game {

class Interaction;
class InteractionUIBundle;

// The HUD's prompt for a character's interaction: a regular icon and a rewarded button as the interaction
// asks, in its art, and the interaction's rewarded action after a watched advert. An action is armed only
// from a show to the next hide.
class NPCInteractionUIElement : public engine::Behaviour {
  public:
    // Scene data.
    engine::Ref<engine::SceneObject> _container;
    engine::Ref<ZantraAds::RewardedButtonBehaviour> _rewardedButtonBehaviour;
    engine::Ref<engine::SceneObject> _noInternetOverlay;
    engine::Ref<engine::Image> _rewardedIcon;
    engine::Ref<engine::Image> _interactionIcon;
    engine::Ref<engine::Image> _noInternetIcon;
    engine::Ref<engine::SceneObject> _rewardedRotatingBackground;
    float _rotateAngleInSeconds = 90.0f;

    Interaction* ShownInteraction() const { return _interaction.Get(); }
    bool HasRewardedAction() const { return static_cast<bool>(_currentRewardedAction); }

    void OnToggleInteractionUI(bool value, BaseNPCBehaviour::RewardedAction onRewardedComplete,
                               Interaction* interaction);
    // Bound in the scene to the rewarded button.
    void OnRewardedClicked();
    void SetSprites(const std::shared_ptr<const InteractionUIBundle>& bundle);
    void ToggleRewardedButton(bool visible);
    void ToggleRegularInteractionButton(bool visible);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void InternetConnectionStatusChanged(bool hasConnection);
    void OnAdResulted(bool watched);
    void UnsubscribeAdResulted();

    engine::Ref<Interaction> _interaction;
    BaseNPCBehaviour::RewardedAction _currentRewardedAction;
    bool subscribed_ = false;
    bool adResultSubscribed_ = false;
};

}  // namespace game
