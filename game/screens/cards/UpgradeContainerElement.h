#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/collections/SerializableDictionary.h"
#include "game/screens/cards/UpgradeContainerElementData.h"
#include "game/screens/cards/UpgradeContainerSpriteData.h"
#include "game/screens/cards/UpgradeState.h"

namespace ZantraAds {
class RewardedButtonBehaviour;
}  // namespace ZantraAds

namespace game {

class UpgradeIndicatorElement;

// The button face shown for each row state.
class ButtonContainerDictionary
    : public ZantraUtils::SerializableDictionary::SerializableDictionary<UpgradeState,
                                                                         engine::Ref<engine::SceneObject>> {};

// One worker row of the upgrade card: level, price, the worker's speed, and one button whose face and
// look follow the row's state.
class UpgradeContainerElement : public engine::Behaviour {
  public:
    // How each state dresses the row; "Keep" leaves a part as the previous state left it.
    enum class Tri { Keep, Off, On };
    struct Look {
        bool ButtonHolder;
        bool ValueTexts;
        bool FieldText;
        Tri LevelBadge;
        bool DisabledBackgrounds;
        // Whether the button is dressed at all, then its sprite and whether it takes clicks.
        bool DressButton;
        engine::SpriteRef UpgradeContainerSpriteData::*ButtonSprite;
        bool Interactable;
    };
    static Look LookFor(UpgradeState state);

    UpgradeContainerSpriteData _spriteData;
    engine::Ref<engine::Image> _backgroundImage;
    engine::Ref<engine::Image> _avatarBackground;
    engine::Ref<engine::Image> _buttonBackground;
    engine::Ref<engine::Text> _levelText;
    engine::Ref<engine::Text> _priceText;
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::SceneObject> _buttonsParent;
    ButtonContainerDictionary _buttonContainerDict;
    engine::Ref<ZantraAds::RewardedButtonBehaviour> _rewardedButtonBehaviour;
    engine::Ref<UpgradeIndicatorElement> _indicatorElement;

    ZantraAds::RewardedButtonBehaviour* RewardedButtonBehaviour() const {
        return _rewardedButtonBehaviour.Get();
    }
    const UpgradeContainerElementData& ElementData() const { return _elementData; }
    bool HasData() const { return hasData_; }

    void Initialize(UpgradeContainerElementData data);
    // The upgrade card's own refresh after an upgrade, without a new click binding.
    UpgradeContainerElementData& MutableElementData() { return _elementData; }
    void UpdateVisuals();

  protected:
    virtual void InitializeIndicator();
    virtual void UpdateIndicators();

  private:
    void OnButtonClicked();
    void ApplyStateLook();

    UpgradeContainerElementData _elementData;
    bool hasData_ = false;
};

}  // namespace game
