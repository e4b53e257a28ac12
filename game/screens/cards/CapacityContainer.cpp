/*
 * Fills and runs a card that sells energy and calorie capacity upgrades, each part showing one of
 * three variants: buy with coins, watch an advert, or neither. Values are read afresh from
 * PlayerData, the economy and WorkerStorageController whenever the card is enabled or an upgrade
 * is reported. Clicks and watched adverts go to WorkerStorageController, whose event brings the
 * refresh back here, after which the handlers play the feedback and finish the tutorial. The
 * advert handlers outlive a disabled card and are dropped on a result, before a new start or on
 * destruction.
 */
#include "game/screens/cards/CapacityContainer.h"

#include <cstdint>

#include "ads/ui/RewardedButtonBehaviour.h"
#include "ads/ui/RewardedButtonExtensions.h"
#include "engine/core/ProcessState.h"
#include "engine/math/Mathf.h"
#include "foundation/device/InternetConnectionController.h"
#include "foundation/numbers/Extensions.h"
#include "foundation/numbers/KiloFormatter.h"
#include "foundation/scheduling/CoroutineController.h"
#include "game/core/economy/EconomyController.h"
#include "game/core/flow/GameController.h"
#include "game/core/player/PlayerData.h"
#include "game/core/workers/WorkerStorageController.h"
#include "game/screens/guidance/NavigationTutorialTarget.h"
#include "game/world/feedback/MovingIconAnimator.h"

namespace game {

namespace {

using Game::Scripts::Helpers::Extensions::KiloFormatter;

// One part's texts and objects, the same set for the energy and the calorie capacity.
struct PartView {
    // These are plain pointers fetched for immediate use, and each may be null if the scene leaves
    // it unset; Show and Write skip those.
    engine::SceneObject* Positive;
    engine::SceneObject* Negative;
    engine::SceneObject* Ad;
    // Arrays of three run positive, negative, advert. Arrays of two leave out the advert variant,
    // which has no price or free label.
    engine::Text* LevelTexts[3];
    engine::Text* PriceTexts[2];
    engine::Text* UpgradeTexts[3];
    engine::Text* CurrentValueTexts[3];
    engine::SceneObject* FreeTexts[2];
    engine::SceneObject* ButtonTexts[2];
};

// The values are matched to PartView by position, and neighbouring fields share types, so a
// swapped pair would still compile and put texts in the wrong place. Keep the order in step with
// the struct and with CalorieView.
PartView EnergyView(const CapacityContainer& c) {
    return {c._energyCapacityPositiveContainer.Get(),
            c._energyCapacityNegativeContainer.Get(),
            c._energyCapacityAdContainer.Get(),
            {c._energyCapacityPositiveLevelText.Get(), c._energyCapacityNegativeLevelText.Get(),
             c._energyCapacityAdLevelText.Get()},
            {c._energyCapacityPositivePriceText.Get(), c._energyCapacityNegativePriceText.Get()},
            {c._energyCapacityPositiveUpgradeText.Get(), c._energyCapacityNegativeUpgradeText.Get(),
             c._energyCapacityAdUpgradeText.Get()},
            {c._energyCapacityPositiveCurrentValueText.Get(), c._energyCapacityNegativeCurrentValueText.Get(),
             c._energyCapacityAdCurrentValueText.Get()},
            {c._energyPositiveUpgradeFreeText.Get(), c._energyNegativeUpgradeFreeText.Get()},
            {c._energyPositiveUpgradeButtonTexts.Get(), c._energyNegativeUpgradeButtonTexts.Get()}};
}

PartView CalorieView(const CapacityContainer& c) {
    return {c._calorieCapacityPositiveContainer.Get(),
            c._calorieCapacityNegativeContainer.Get(),
            c._calorieCapacityAdContainer.Get(),
            {c._calorieCapacityPositiveLevelText.Get(), c._calorieCapacityNegativeLevelText.Get(),
             c._calorieCapacityAdLevelText.Get()},
            {c._calorieCapacityPositivePriceText.Get(), c._calorieCapacityNegativePriceText.Get()},
            {c._calorieCapacityPositiveUpgradeText.Get(), c._calorieCapacityNegativeUpgradeText.Get(),
             c._calorieCapacityAdUpgradeText.Get()},
            {c._calorieCapacityPositiveCurrentValueText.Get(),
             c._calorieCapacityNegativeCurrentValueText.Get(), c._calorieCapacityAdCurrentValueText.Get()},
            {c._caloriePositiveUpgradeFreeText.Get(), c._calorieNegativeUpgradeFreeText.Get()},
            {c._caloriePositiveUpgradeButtonTexts.Get(), c._calorieNegativeUpgradeButtonTexts.Get()}};
}

void Show(engine::SceneObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

void Write(engine::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

// What a part shows, read from the storage, the economy and the connection.
struct PartValues {
    bool Affordable;
    int Level;
    // These texts arrive already formatted; BuildPart adds only the brackets and plus sign around
    // Gain.
    std::string Price;
    std::string Gain;
    std::string Current;
};

void BuildPart(const PartView& view, const PartValues& values, bool online) {
    // One variant is chosen, so exactly one of the three containers is switched on. The texts are
    // written to all variants, hidden ones too: level 3 with a gain of 50 reads "LVL 3" and
    // "(+50)".
    const CapacityContainer::Variant variant = CapacityContainer::ChooseVariant(values.Affordable, online);
    Show(view.Positive, variant == CapacityContainer::Variant::Positive);
    Show(view.Negative, variant == CapacityContainer::Variant::Negative);
    Show(view.Ad, variant == CapacityContainer::Variant::Ad);
    for (engine::Text* t : view.LevelTexts) Write(t, "LVL " + std::to_string(values.Level));
    for (engine::Text* t : view.PriceTexts) Write(t, values.Price);
    for (engine::Text* t : view.UpgradeTexts) Write(t, "(+" + values.Gain + ")");
    for (engine::Text* t : view.CurrentValueTexts) Write(t, values.Current);
}

void ShowButtonTexts(const PartView& view, int level) {
    // Only level 1 shows the free label, matching the step for which WorkerStorageController
    // deducts no coins.
    const bool free = level == 1;
    for (engine::SceneObject* o : view.FreeTexts) Show(o, free);
    for (engine::SceneObject* o : view.ButtonTexts) Show(o, !free);
}

// Gives null where WorkerStorageController would throw, which lets the card leave its contents
// alone when there is no GameController.
EconomyController* Economy() {
    GameController* controller = GameController::Instance();
    return controller ? &controller->EconomyController() : nullptr;
}

bool Online() {
    return ZantraUtils::InternetConnectionController::HasConnection();
}

std::string Gain(float gain) {
    // The gain becomes a 32-bit whole number before formatting, so fractions are not displayed.
    return KiloFormatter::KiloFormat(static_cast<std::int32_t>(engine::Mathf::SaturatingToInt(gain)));
}

bool GoalIsEnergyCentre() {
    const NavigationTutorialTarget* goal = NavigationTutorialTarget::ActiveTutorialTarget();
    return goal && goal->NavigationTutorialType == NavigationTutorialType::EnergyCenter;
}

constexpr float kTutorialDelay = 0.2f;

}  // namespace

engine::Event<>& CapacityContainer::OnCapacityContainerClosed() {
    static engine::ProcessLocal<engine::Event<>> event;
    return *event;
}

// Coins win over the connection: affordable and offline is Positive, unaffordable and online is
// Ad, and unaffordable and offline is Negative.
CapacityContainer::Variant CapacityContainer::ChooseVariant(bool affordable, bool online) {
    if (affordable) return Variant::Positive;
    return online ? Variant::Ad : Variant::Negative;
}

void CapacityContainer::Initialize() {
    InitializeEnergyCapacity();
    InitializeCalorieCapacity();
}

void CapacityContainer::Reset() {
    Initialize();
}

void CapacityContainer::InitializeEnergyCapacity() {
    WorkerStorageController* storage = WorkerStorageController::Instance();
    EconomyController* economy = Economy();
    // Both checks must come before the storage calls below, because the storage throws when it
    // needs a price and there is no GameController.
    if (!storage || !economy) return;
    // The level comes from PlayerData, while the storage judges affordability by its own copy. The
    // two agree once the storage has been initialized, and its raise step updates both.
    const int level = PlayerData::Instance().EnergyStorageLevel();
    // Price and current value belong to the present level, and the gain is the difference to the
    // next: capacities of 100 now and 150 next show 100 and "(+50)".
    BuildPart(EnergyView(*this),
              {storage->IsUpgradeAvailableForEnergyStorage(), level,
               Tamvira::FloatingPoint::Extensions::Beautify(
                   economy->GetEnergyCapacityUpgradePrice(level, false), 2),
               Gain(storage->EnergyCapacityUpgrade()),
               KiloFormatter::KiloFormat(economy->GetEnergyCapacity(level))},
              Online());
    ShowButtonTexts(EnergyView(*this), level);
}

void CapacityContainer::InitializeCalorieCapacity() {
    WorkerStorageController* storage = WorkerStorageController::Instance();
    EconomyController* economy = Economy();
    if (!storage || !economy) return;
    const int level = PlayerData::Instance().CalorieStorageLevel();
    // Kept in variables because the tutorial check at the end needs the same two answers as the
    // variant choice.
    const bool affordable = storage->IsUpgradeAvailableForCalorieStorage();
    const bool online = Online();
    BuildPart(
        CalorieView(*this),
        {affordable, level,
         Tamvira::FloatingPoint::Extensions::Beautify(economy->GetCalorieCapacityUpgradePrice(level, false),
                                                      2),
         Gain(storage->CalorieCapacityUpgrade()),
         KiloFormatter::KiloFormat(static_cast<std::int32_t>(economy->GetCalorieCapacity(level, false)))},
        online);
    ShowButtonTexts(CalorieView(*this), level);
    // The argument is true when the calorie part shows its Positive or Ad variant, and false for
    // Negative. Only this half starts the tutorial check, so a full Initialize schedules it once.
    ConsiderCalorieTutorial(affordable || online);
}

// The hand teaches the first capacity upgrade and points at the energy button: both first steps are
// free, and either upgrade completes the energy centre's goal.
void CapacityContainer::ConsiderCalorieTutorial(bool affordableOrOnline) {
    // The callbacks hold a reference that is looked up again when they run, since the card may be
    // destroyed during the wait or while the hint plays.
    engine::Ref<CapacityContainer> self(this);
    ZantraCoroutine::CoroutineController::DoAfterGivenTime(kTutorialDelay, [self, affordableOrOnline] {
        CapacityContainer* card = self.Get();
        // A card closed meanwhile has no button left for the hand to point at.
        if (!card || !card->Object().ActiveInHierarchy()) return;
        // The goal and the level are read after the wait, so a calorie upgrade bought meanwhile
        // makes the level 2 and no hand appears. The affordable-or-online answer is the one taken
        // when the card was filled.
        if (!GoalIsEnergyCentre() || PlayerData::Instance().CalorieStorageLevel() > 1 || !affordableOrOnline)
            return;
        UINavigationTutorialController* hints = UINavigationTutorialController::Instance();
        if (!hints) return;
        // The key speaks of calories and the type of energy; this does no harm to the callback,
        // because UITutorialCompleted ignores the key and accepts both types.
        hints->Play("UpgradeCalorieCapacityKey", UITutorialType::EnergyCapacityUpgrade,
                    [self](const std::string& key, UITutorialType type) {
                        if (CapacityContainer* c = self.Get()) c->UITutorialCompleted(key, type);
                    });
    });
}

// Switches only the free and normal button labels of both parts; levels, prices and variants are
// left to Initialize.
void CapacityContainer::UpgradeButtonTexts() {
    const PlayerData& data = PlayerData::Instance();
    ShowButtonTexts(EnergyView(*this), data.EnergyStorageLevel());
    ShowButtonTexts(CalorieView(*this), data.CalorieStorageLevel());
}

void CapacityContainer::PlayIconFlight(const engine::Ref<MovingIconAnimator>& animator) {
    if (MovingIconAnimator* icons = animator.Get()) icons->Move({}, {});
}

void CapacityContainer::OnEnergyCapacityUpgradeClick() {
    WorkerStorageController* storage = WorkerStorageController::Instance();
    // A successful call has already raised the upgrade event, so an enabled card is rebuilt before
    // this line is passed. On false nothing was bought, and all feedback is skipped.
    if (!storage || !storage->UpgradeEnergyCapacity()) return;
    PlayIconFlight(_movingIconAnimatorEnergy);
    UITutorialCompleted("", UITutorialType::EnergyCapacityUpgrade);
    UpgradeButtonTexts();
    upgradeBarnParticle_.Raise();
}

void CapacityContainer::OnCalorieCapacityUpgradeClick() {
    WorkerStorageController* storage = WorkerStorageController::Instance();
    // As with energy, the storage decides and pays; the steps below are feedback for a purchase
    // that is already complete.
    if (!storage || !storage->UpgradeCalorieCapacity()) return;
    PlayIconFlight(_movingIconAnimatorCalorie);
    UITutorialCompleted("", UITutorialType::CalorieCapacityUpgrade);
    UpgradeButtonTexts();
    upgradeBarnParticle_.Raise();
}

void CapacityContainer::StopAdResult(const engine::Ref<ZantraAds::RewardedButtonBehaviour>& button,
                                     void (CapacityContainer::*handler)(bool)) {
    // Takes the handler as a parameter because each part has its own, and the object and method
    // must match those given when the advert was started.
    if (ZantraAds::RewardedButtonBehaviour* b = button.Get()) b->AdResulted.Unsubscribe(this, handler);
}

void CapacityContainer::OnEnergyRewardedClick() {
    ZantraAds::RewardedButtonBehaviour* button = _energyCapacityRewarded.Get();
    if (!button) return;
    // A second click while an advert is pending keeps one handler, so one advert gives one level.
    StopAdResult(_energyCapacityRewarded, &CapacityContainer::OnEnergyAdResulted);
    ZantraAds::RewardedButtonExtensions::Start(
        *button, engine::Delegate<bool>(this, &CapacityContainer::OnEnergyAdResulted));
}

void CapacityContainer::OnCalorieRewardedClick() {
    ZantraAds::RewardedButtonBehaviour* button = _calorieCapacityRewarded.Get();
    if (!button) return;
    // Dropping an earlier handler first keeps repeated clicks from giving several calorie levels
    // for one advert.
    StopAdResult(_calorieCapacityRewarded, &CapacityContainer::OnCalorieAdResulted);
    ZantraAds::RewardedButtonExtensions::Start(
        *button, engine::Delegate<bool>(this, &CapacityContainer::OnCalorieAdResulted));
}

void CapacityContainer::OnEnergyAdResulted(bool watched) {
    // A watched advert is reported twice; the first report gives the level.
    StopAdResult(_energyCapacityRewarded, &CapacityContainer::OnEnergyAdResulted);
    // An advert that was not watched gives nothing, and as the handler is already gone, another
    // try needs a new click.
    if (!watched) return;
    PlayIconFlight(_movingIconAnimatorEnergy);
    // This path checks and takes no coins. The labels need no separate update: the storage's event
    // rebuilds an enabled card, and a disabled one is rebuilt by OnEnable.
    if (WorkerStorageController* storage = WorkerStorageController::Instance())
        storage->UpgradeEnergyCapacityWithAd();
    UITutorialCompleted("", UITutorialType::EnergyCapacityUpgrade);
    upgradeBarnParticle_.Raise();
}

void CapacityContainer::OnCalorieAdResulted(bool watched) {
    // The handler goes before the level is given, so a repeated report of the same advert cannot
    // raise it again.
    StopAdResult(_calorieCapacityRewarded, &CapacityContainer::OnCalorieAdResulted);
    if (!watched) return;
    PlayIconFlight(_movingIconAnimatorCalorie);
    if (WorkerStorageController* storage = WorkerStorageController::Instance())
        storage->UpgradeCalorieCapacityWithAd();
    UITutorialCompleted("", UITutorialType::CalorieCapacityUpgrade);
    upgradeBarnParticle_.Raise();
}

// Reached both from the hint's own callback and after each upgrade, at any level. Without an
// energy centre goal it only stops the running hint.
void CapacityContainer::UITutorialCompleted(const std::string& /*key*/, UITutorialType type) {
    if (type != UITutorialType::CalorieCapacityUpgrade && type != UITutorialType::EnergyCapacityUpgrade)
        return;
    if (UINavigationTutorialController* hints = UINavigationTutorialController::Instance())
        hints->StopActiveTutorial();
    // The target can be used without a null check here because GoalIsEnergyCentre is true only
    // when there is one.
    if (GoalIsEnergyCentre()) NavigationTutorialTarget::ActiveTutorialTarget()->CompleteTutorial();
}

void CapacityContainer::OnCloseButtonClicked() {
    // The card is switched off before the event, so listeners find it already closed.
    Object().SetActive(false);
    OnCapacityContainerClosed().Raise();
}

void CapacityContainer::OnEnable() {
    // The flag keeps one subscription however often this runs; a second one would rebuild the card
    // twice for each upgrade.
    if (!upgradeSubscribed_) {
        upgradeSubscribed_ = true;
        WorkerStorageController::WorkerStorageUpgradeDone().Subscribe(
            this, &CapacityContainer::OnWorkerStorageUpgradeDone);
    }
    // Upgrades made while the card was disabled were not heard, so everything is read again.
    Initialize();
}

void CapacityContainer::OnDisable() {
    if (upgradeSubscribed_) {
        upgradeSubscribed_ = false;
        WorkerStorageController::WorkerStorageUpgradeDone().Unsubscribe(
            this, &CapacityContainer::OnWorkerStorageUpgradeDone);
    }
    // The hint points at a button on this card, so it must not stay on screen after the card goes.
    if (UINavigationTutorialController* hints = UINavigationTutorialController::Instance())
        hints->StopActiveTutorial();
}

void CapacityContainer::OnDestroy() {
    // OnDisable may have run already; its flag then prevents a second unsubscribe.
    OnDisable();
    // These are released here and not in OnDisable, so an advert that ends while the card is
    // merely disabled still gives its level.
    StopAdResult(_energyCapacityRewarded, &CapacityContainer::OnEnergyAdResulted);
    StopAdResult(_calorieCapacityRewarded, &CapacityContainer::OnCalorieAdResulted);
}

void CapacityContainer::OnWorkerStorageUpgradeDone(UpgradeTypes /*type*/) {
    // The type is ignored and both parts are rebuilt, because coins spent on one can make the
    // other unaffordable and change its variant.
    Initialize();
}

}  // namespace game
