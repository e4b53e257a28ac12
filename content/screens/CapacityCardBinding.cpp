/*
 * Builds the objects of the capacity card and stores them in the card's fields. The energy and
 * calorie parts have the same shape, so one routine builds both, driven by two tables of pointers
 * to the card's members and handlers. Within a part, a single variant index selects the object
 * name, the fields to fill and the way the button behaves. The card must outlive the buttons,
 * since they call its handlers.
 */
#include "content/screens/CapacityCardBinding.h"

#include <string>

#include "ads/ui/RewardedButtonBehaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/screens/cards/CapacityContainer.h"
#include "game/world/feedback/MovingIconAnimator.h"

namespace content {

namespace {

using game::CapacityContainer;
using ObjectField = engine::Ref<engine::SceneObject> CapacityContainer::*;
using TextField = engine::Ref<engine::Text> CapacityContainer::*;
using Handler = void (CapacityContainer::*)();

// One part's fields, in the order paid, disabled, advert where a field exists per variant.
struct PartFields {
    // Names the part's object, is the reason given to the rewarded button, and with "Icon" added
    // names the burst's template, so "EnergyCapacity" also yields "EnergyCapacityIcon".
    const char* Name;
    ObjectField Containers[3];
    TextField LevelTexts[3];
    // Two entries, as the advert variant has no price. The free texts and button texts below have
    // two for the same reason.
    TextField PriceTexts[2];
    TextField UpgradeTexts[3];
    TextField CurrentValueTexts[3];
    ObjectField FreeTexts[2];
    ObjectField ButtonTexts[2];
    engine::Ref<ZantraAds::RewardedButtonBehaviour> CapacityContainer::*Rewarded;
    engine::Ref<game::MovingIconAnimator> CapacityContainer::*Icons;
    // Called by the paid variant's button; the advert variant's button calls the handler below
    // instead.
    Handler PaidClick;
    Handler RewardedClick;
};

// Entries are matched by position. Many share a type, so two swapped lines would still compile and
// bind the wrong objects to the card.
const PartFields kEnergy{
    "EnergyCapacity",
    {&CapacityContainer::_energyCapacityPositiveContainer,
     &CapacityContainer::_energyCapacityNegativeContainer, &CapacityContainer::_energyCapacityAdContainer},
    {&CapacityContainer::_energyCapacityPositiveLevelText,
     &CapacityContainer::_energyCapacityNegativeLevelText, &CapacityContainer::_energyCapacityAdLevelText},
    {&CapacityContainer::_energyCapacityPositivePriceText,
     &CapacityContainer::_energyCapacityNegativePriceText},
    {&CapacityContainer::_energyCapacityPositiveUpgradeText,
     &CapacityContainer::_energyCapacityNegativeUpgradeText,
     &CapacityContainer::_energyCapacityAdUpgradeText},
    {&CapacityContainer::_energyCapacityPositiveCurrentValueText,
     &CapacityContainer::_energyCapacityNegativeCurrentValueText,
     &CapacityContainer::_energyCapacityAdCurrentValueText},
    {&CapacityContainer::_energyPositiveUpgradeFreeText, &CapacityContainer::_energyNegativeUpgradeFreeText},
    {&CapacityContainer::_energyPositiveUpgradeButtonTexts,
     &CapacityContainer::_energyNegativeUpgradeButtonTexts},
    &CapacityContainer::_energyCapacityRewarded,
    &CapacityContainer::_movingIconAnimatorEnergy,
    &CapacityContainer::OnEnergyCapacityUpgradeClick,
    &CapacityContainer::OnEnergyRewardedClick};

// Mirrors the energy table entry for entry, so a field added to the struct must be filled in both.
const PartFields kCalorie{
    "CalorieCapacity",
    {&CapacityContainer::_calorieCapacityPositiveContainer,
     &CapacityContainer::_calorieCapacityNegativeContainer, &CapacityContainer::_calorieCapacityAdContainer},
    {&CapacityContainer::_calorieCapacityPositiveLevelText,
     &CapacityContainer::_calorieCapacityNegativeLevelText, &CapacityContainer::_calorieCapacityAdLevelText},
    {&CapacityContainer::_calorieCapacityPositivePriceText,
     &CapacityContainer::_calorieCapacityNegativePriceText},
    {&CapacityContainer::_calorieCapacityPositiveUpgradeText,
     &CapacityContainer::_calorieCapacityNegativeUpgradeText,
     &CapacityContainer::_calorieCapacityAdUpgradeText},
    {&CapacityContainer::_calorieCapacityPositiveCurrentValueText,
     &CapacityContainer::_calorieCapacityNegativeCurrentValueText,
     &CapacityContainer::_calorieCapacityAdCurrentValueText},
    {&CapacityContainer::_caloriePositiveUpgradeFreeText,
     &CapacityContainer::_calorieNegativeUpgradeFreeText},
    {&CapacityContainer::_caloriePositiveUpgradeButtonTexts,
     &CapacityContainer::_calorieNegativeUpgradeButtonTexts},
    &CapacityContainer::_calorieCapacityRewarded,
    &CapacityContainer::_movingIconAnimatorCalorie,
    &CapacityContainer::OnCalorieCapacityUpgradeClick,
    &CapacityContainer::OnCalorieRewardedClick};

engine::SceneObject& Child(const std::string& name, engine::SceneObject& parent) {
    return engine::SceneObject::CreateWith<engine::RectTransform>(name, &parent.GetTransform());
}

engine::Text& TextChild(const std::string& name, engine::SceneObject& parent) {
    return Child(name, parent).AddComponent<engine::Text>();
}

// Builds one part at the given horizontal offset from the card's middle. All three variants are
// left active here; none is chosen or hidden by this routine.
void BindPart(CapacityContainer& card, const PartFields& f, float x) {
    engine::SceneObject& part = Child(f.Name, card.Object());
    part.GetTransform().SetLocalPosition({x, 0.0f, 0.0f});
    static const char* const kVariants[3] = {"Positive", "Negative", "Ad"};
    for (int v = 0; v < 3; ++v) {
        engine::SceneObject& variant = Child(kVariants[v], part);
        // The index binds before the member access, so the table is read first and then applied to
        // the card. With the energy table and v = 1, this sets _energyCapacityNegativeContainer.
        card.*f.Containers[v] = &variant;
        card.*f.LevelTexts[v] = &TextChild("Level", variant);
        card.*f.UpgradeTexts[v] = &TextChild("Upgrade", variant);
        card.*f.CurrentValueTexts[v] = &TextChild("CurrentValue", variant);
        engine::SceneObject& buttonObject = Child("Button", variant);
        auto& button = buttonObject.AddComponent<engine::Button>();
        // The bound keeps v within the two-entry arrays. "Free" is a sibling of "ButtonTexts"
        // rather than its child, so either can be hidden without the other, while the price goes
        // with "ButtonTexts".
        if (v < 2) {
            engine::SceneObject& texts = Child("ButtonTexts", buttonObject);
            card.*f.ButtonTexts[v] = &texts;
            card.*f.PriceTexts[v] = &TextChild("Price", texts);
            card.*f.FreeTexts[v] = &Child("Free", buttonObject);
        }
        // The paid button alone gets the paid handler, so a press on another variant cannot start
        // a paid upgrade.
        if (v == 0) button.OnClick().AddListener(&card, f.PaidClick);
        // The disabled variant's button offers nothing to press.
        if (v == 1) button.SetInteractable(false);
        // The rewarded behaviour sits on the same object as the button it is given. It is marked
        // reusable, so the offer is not limited to a single use.
        if (v == 2) {
            auto& rewarded = buttonObject.AddComponent<ZantraAds::RewardedButtonBehaviour>();
            rewarded.SetRewardedButton(&button);
            rewarded.SetReason(f.Name);
            rewarded.SetIsReusable(true);
            card.*f.Rewarded = &rewarded;
            button.OnClick().AddListener(&card, f.RewardedClick);
        }
    }
    // The burst an upgrade sends to the part's bar in the HUD (which aims it, as the bars come later).
    auto& icons = Child("IconBurst", part).AddComponent<game::MovingIconAnimator>();
    icons._iconSample = engine::Template::WithRoot<engine::RectTransform>(
        std::string(f.Name) + "Icon", [](engine::SceneObject& root) {
            // Icons in flight must not catch taps meant for the buttons below them.
            root.AddComponent<engine::Image>().SetRaycastTarget(false);
            // The sample itself stays hidden, as it serves as the pattern for the icons and is not
            // one of them.
            root.SetActive(false);
        });
    card.*f.Icons = &icons;
}

}  // namespace

void BindCapacityCard(CapacityContainer& card) {
    // The parts sit evenly on both sides of the card's middle, 500 units apart.
    BindPart(card, kEnergy, -250.0f);
    BindPart(card, kCalorie, 250.0f);
    Child("CloseButton", card.Object())
        .AddComponent<engine::Button>()
        .OnClick()
        .AddListener(&card, &CapacityContainer::OnCloseButtonClicked);
}

}  // namespace content
