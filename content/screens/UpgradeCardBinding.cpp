/*
 * Builds the children of an upgrade card and stores them in the card's fields, for the card to
 * fill and switch later. BindUpgradeCard leads: BindRow makes each worker row with its indicator,
 * and BindBarnVariant makes each barn variant from a table of pointers to the card's members, so
 * one function serves all three. What sets the variants apart is the table's contents, with a null
 * price for the advert one, and a few checks at the end of that function. The click handlers are
 * members of the card, so the listeners depend on that same card object.
 */
#include "content/screens/UpgradeCardBinding.h"

#include <string>

#include "ads/ui/RewardedButtonBehaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/screens/cards/UpgradeContainer.h"
#include "game/screens/cards/UpgradeContainerElement.h"
#include "game/screens/cards/UpgradeIndicatorElement.h"

namespace content {

namespace {

using game::UpgradeContainer;
using game::UpgradeState;
using ObjectField = engine::Ref<engine::SceneObject> UpgradeContainer::*;
using TextField = engine::Ref<engine::Text> UpgradeContainer::*;
using ImageField = engine::Ref<engine::Image> UpgradeContainer::*;

// BindRow places the rows at heights 300, 80 and -140. A fourth would land at -360, on top of the
// barn section at -400.
constexpr int kRows = 3;
// The row background's art is 200 high, so this step leaves 20 between rows drawn at that size.
constexpr float kRowHeight = 220.0f;

// One variant of the barn section (paid, disabled, advert); the price and the two kinds of button text
// exist only where the variant has a price to show.
struct BarnVariant {
    // Becomes the name of the variant's scene object; the code here never looks a variant up by
    // it.
    const char* Name;
    ObjectField Container;
    TextField Level;
    // Price, FirstLevelTexts and ButtonTexts must be all set or all null, because BindBarnVariant
    // tests Price alone before it uses the three.
    TextField Price;
    ObjectField FirstLevelTexts;
    ObjectField ButtonTexts;
    // The same index in Icons, Capacities and Gains means the same product.
    ImageField Icons[3];
    TextField Capacities[3];
    TextField Gains[3];
};

// Each entry follows the member order of BarnVariant. The text fields all have one type, so two
// swapped by mistake would still compile and the card would then write to the wrong text.
const BarnVariant kBarnVariants[3] = {
    {"Positive",
     &UpgradeContainer::_barnPositiveContainer,
     &UpgradeContainer::_barnPositiveLevelText,
     &UpgradeContainer::_barnPositivePriceText,
     &UpgradeContainer::_barnPositiveUpgradeTexts,
     &UpgradeContainer::_barnPositiveButtonText,
     {&UpgradeContainer::_barnPositiveFirstIcon, &UpgradeContainer::_barnPositiveSecondIcon,
      &UpgradeContainer::_barnPositiveThirdIcon},
     {&UpgradeContainer::_barnPositiveTextCurrent1, &UpgradeContainer::_barnPositiveTextCurrent2,
      &UpgradeContainer::_barnPositiveTextCurrent3},
     {&UpgradeContainer::_firstPositiveUpgradeText, &UpgradeContainer::_secondPositiveUpgradeText,
      &UpgradeContainer::_thirdPositiveUpgradeText}},
    {"Negative",
     &UpgradeContainer::_barnNegativeContainer,
     &UpgradeContainer::_barnNegativeLevelText,
     &UpgradeContainer::_barnNegativePriceText,
     &UpgradeContainer::_barnNegativeUpgradeTexts,
     &UpgradeContainer::_barnNegativeButtonText,
     {&UpgradeContainer::_barnNegativeFirstIcon, &UpgradeContainer::_barnNegativeSecondIcon,
      &UpgradeContainer::_barnNegativeThirdIcon},
     {&UpgradeContainer::_barnNegativeTextCurrent1, &UpgradeContainer::_barnNegativeTextCurrent2,
      &UpgradeContainer::_barnNegativeTextCurrent3},
     {&UpgradeContainer::_firstNegativeUpgradeText, &UpgradeContainer::_secondNegativeUpgradeText,
      &UpgradeContainer::_thirdNegativeUpgradeText}},
    {"Ad",
     &UpgradeContainer::_barnAdContainer,
     &UpgradeContainer::_barnAdLevelText,
     nullptr,
     nullptr,
     nullptr,
     {&UpgradeContainer::_barnAdFirstIcon, &UpgradeContainer::_barnAdSecondIcon,
      &UpgradeContainer::_barnAdThirdIcon},
     {&UpgradeContainer::_barnAdTextCurrent1, &UpgradeContainer::_barnAdTextCurrent2,
      &UpgradeContainer::_barnAdTextCurrent3},
     {&UpgradeContainer::_firstAdUpgradeText, &UpgradeContainer::_secondAdUpgradeText,
      &UpgradeContainer::_thirdAdUpgradeText}},
};

// Leaves the new object at its default place. The callers move just the worker rows and the barn
// section.
engine::SceneObject& Child(const std::string& name, engine::SceneObject& parent) {
    return engine::SceneObject::CreateWith<engine::RectTransform>(name, &parent.GetTransform());
}

engine::Text& TextChild(const std::string& name, engine::SceneObject& parent) {
    return Child(name, parent).AddComponent<engine::Text>();
}

engine::Image& ImageChild(const std::string& name, engine::SceneObject& parent) {
    return Child(name, parent).AddComponent<engine::Image>();
}

// The braces fill the struct by position, so the order of the sprites matters: three for the
// button, two for the row's background, two for the avatar.
game::UpgradeContainerSpriteData RowArt() {
    constexpr engine::Vector2 button{260.0f, 110.0f};
    constexpr engine::Vector2 background{900.0f, 200.0f};
    constexpr engine::Vector2 avatar{160.0f, 160.0f};
    return {engine::Sprite::Create("UpgradeButton", button),
            engine::Sprite::Create("UpgradeButtonAd", button),
            engine::Sprite::Create("UpgradeButtonDisabled", button),
            engine::Sprite::Create("UpgradeRow", background),
            engine::Sprite::Create("UpgradeRowDisabled", background),
            engine::Sprite::Create("UpgradeAvatar", avatar),
            engine::Sprite::Create("UpgradeAvatarDisabled", avatar)};
}

// The index counts from 0 and the object's name from 1: index 0 is Worker1 at height 300, and
// index 2 is Worker3 at 300 - 440 = -140.
game::UpgradeContainerElement& BindRow(engine::SceneObject& parent, int index) {
    engine::SceneObject& object = Child("Worker" + std::to_string(index + 1), parent);
    object.GetTransform().SetLocalPosition({0.0f, 300.0f - kRowHeight * static_cast<float>(index), 0.0f});
    auto& row = object.AddComponent<game::UpgradeContainerElement>();
    row._spriteData = RowArt();
    row._backgroundImage = &object.AddComponent<engine::Image>();
    row._avatarBackground = &ImageChild("Avatar", object);
    row._levelText = &TextChild("Level", Child("LevelBadge", object));
    row._priceText = &TextChild("Price", object);

    engine::SceneObject& buttons = Child("Buttons", object);
    row._buttonsParent = &buttons;
    // The button, its background image and the rewarded flow share this one object, and the faces
    // hang below it, so they move and hide together with it.
    engine::SceneObject& buttonObject = Child("Button", buttons);
    row._button = &buttonObject.AddComponent<engine::Button>();
    row._buttonBackground = &buttonObject.AddComponent<engine::Image>();
    auto& rewarded = buttonObject.AddComponent<ZantraAds::RewardedButtonBehaviour>();
    rewarded.SetReason("StorageWorker");
    rewarded.SetIsReusable(true);
    row._rewardedButtonBehaviour = &rewarded;
    // Listed by the numeric value of UpgradeState, since the loop casts its counter to the state:
    // Hire goes with value 0 and Ad with value 4. A change to the order or number of states needs
    // the same change here and in the loop's bound.
    static const char* const kFaces[] = {"Hire", "FieldNeed", "Price", "NoConnection", "Ad"};
    for (int s = 0; s < 5; ++s)
        row._buttonContainerDict.Set(static_cast<UpgradeState>(s),
                                     engine::Ref<engine::SceneObject>(&Child(kFaces[s], buttonObject)));

    engine::SceneObject& indicatorObject = Child("Indicator", object);
    auto& indicator = indicatorObject.AddComponent<game::UpgradeIndicatorElement>();
    indicator._currentValueText = &TextChild("CurrentValue", indicatorObject);
    indicator._upgradePercentageText = &TextChild("Upgrade", indicatorObject);
    indicator._targetAttributeText = &TextChild("Attribute", indicatorObject);
    // The only text of the row that gets its content here; the others are created without any.
    indicator._targetAttributeText->SetText("Speed");
    indicator._fieldsNeedText = &TextChild("FieldNeed", indicatorObject);
    indicator._objectIcon = &ImageChild("Icon", indicatorObject);
    row._indicatorElement = &indicator;
    return row;
}

void BindBarnVariant(UpgradeContainer& card, engine::SceneObject& section, const BarnVariant& v) {
    engine::SceneObject& variant = Child(v.Name, section);
    card.*v.Container = &variant;
    card.*v.Level = &TextChild("Level", variant);
    for (int i = 0; i < 3; ++i) {
        engine::SceneObject& product = Child("Product" + std::to_string(i + 1), variant);
        card.*v.Icons[i] = &ImageChild("Icon", product);
        card.*v.Capacities[i] = &TextChild("Capacity", product);
        card.*v.Gains[i] = &TextChild("Gain", product);
    }
    engine::SceneObject& buttonObject = Child("Button", variant);
    auto& button = buttonObject.AddComponent<engine::Button>();
    // Using a null member pointer on the card would be undefined behaviour, so the advert variant
    // skips the whole block and its button gets no price or text objects.
    if (v.Price) {
        card.*v.Price = &TextChild("Price", buttonObject);
        card.*v.FirstLevelTexts = &Child("FirstLevelTexts", buttonObject);
        card.*v.ButtonTexts = &Child("ButtonTexts", buttonObject);
    }
    // The variant is recognised by its container field and not by its index or name, so these
    // checks hold if the table is reordered.
    if (v.Container == &UpgradeContainer::_barnPositiveContainer)
        button.OnClick().AddListener(&card, &UpgradeContainer::OnBarnUpgradeButtonClicked);
    // The disabled variant's button offers nothing to press.
    if (v.Container == &UpgradeContainer::_barnNegativeContainer) button.SetInteractable(false);
    // Just one entry of the table gets here, so card._barnRewarded is written once over the three
    // calls.
    if (v.Container == &UpgradeContainer::_barnAdContainer) {
        auto& rewarded = buttonObject.AddComponent<ZantraAds::RewardedButtonBehaviour>();
        rewarded.SetRewardedButton(&button);
        rewarded.SetReason("BarnCapacity");
        rewarded.SetIsReusable(true);
        card._barnRewarded = &rewarded;
        button.OnClick().AddListener(&card, &UpgradeContainer::OnBarnRewardedClicked);
    }
}

}  // namespace

// To be called once per card. A second call would append three more rows to _upgradeContainers and
// build a second set of children, while the single fields would move on to the new objects.
void BindUpgradeCard(UpgradeContainer& card) {
    engine::SceneObject& rows = Child("Workers", card.Object());
    for (int i = 0; i < kRows; ++i) card._upgradeContainers.emplace_back(&BindRow(rows, i));
    engine::SceneObject& barn = Child("Barn", card.Object());
    barn.GetTransform().SetLocalPosition({0.0f, -400.0f, 0.0f});
    // The three variants are built on the same spot and none is switched off here, so showing the
    // right one is up to the card, through the container fields.
    for (const BarnVariant& variant : kBarnVariants) BindBarnVariant(card, barn, variant);
    // The card keeps no reference to this button; the listener is its only link to the card made
    // here.
    Child("CloseButton", card.Object())
        .AddComponent<engine::Button>()
        .OnClick()
        .AddListener(&card, &UpgradeContainer::OnPlayerClickedCloseButton);
}

}  // namespace content
