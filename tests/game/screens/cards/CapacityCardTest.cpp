/*
 * Tests the capacity card, whose energy and calorie parts each show a paid, disabled or advert
 * variant. SetUp builds the core controllers, a panel manager, the tutorial pieces and the bound
 * card; a test then sets levels, coins and connection before Open brings the card up. Presses go
 * through the real buttons into the worker storage, and results are read back from PlayerData, the
 * meters, the card's texts and the particle count. Adverts never finish by themselves here: the
 * test raises their result. The hand hint depends on an active energy centre goal and on simulated
 * time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ads/ui/RewardedButtonBehaviour.h"
#include "content/screens/CapacityCardBinding.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "foundation/device/InternetConnectionController.h"
#include "foundation/navigation/PanelManager.h"
#include "foundation/numbers/Extensions.h"
#include "foundation/numbers/KiloFormatter.h"
#include "game/core/assets/GameContentTypes.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/economy/EconomyController.h"
#include "game/core/flow/GameController.h"
#include "game/core/player/PlayerData.h"
#include "game/core/workers/WorkerStorageController.h"
#include "game/screens/cards/CapacityContainer.h"
#include "game/screens/guidance/NavigationTutorialTarget.h"
#include "game/screens/guidance/TapToTutorial.h"
#include "game/screens/guidance/TutorialController.h"
#include "game/screens/guidance/UINavigationTutorialController.h"
#include "game/screens/hud/InGamePanel.h"
#include "tests/support/ads/HeldAdController.h"
#include "tests/support/game/GameCoreFixture.h"

namespace {

using game::CapacityContainer;
using game::PlayerData;
using game::UITutorialType;
using Tamvira::FloatingPoint::ScientificFloat;

// The card as the content binds it, inside a shown in-game panel whose hint table has the
// two capacity buttons, over the game core's economy and storage.
class CapacityCardTest : public testsupport::game::GameCoreTest {
  protected:
    void SetUp() override {
        GameCoreTest::SetUp();
        gameController = &AddGameController();
        calories = &AddCalorieController();
        storage = &engine::SceneObject::Create("WorkerStorage").AddComponent<game::WorkerStorageController>();
        // Online by default, so a part that lacks the coins shows its advert variant unless a test
        // cuts the connection.
        ZantraUtils::InternetConnectionController::SetHasConnection(true);
        ads = &testsupport::ads::HeldAdController::Add();

        engine::SceneObject& ui = engine::SceneObject::CreateWith<engine::RectTransform>("UI");
        panels = &ui.AddComponent<ZantraNavigation::PanelManager>();
        engine::SceneObject& panelObject =
            engine::SceneObject::CreateWith<engine::RectTransform>("InGame", &ui.GetTransform());
        // Kept inactive until the manager opens it at the end of SetUp, once the panel has its
        // content type and the card is bound.
        panelObject.SetActive(false);
        auto& panel = panelObject.AddComponent<game::InGamePanel>();
        panel.SetContentType(game::GameContentTypes::InGamePanel);
        panels->AddDefinition(game::GameContentTypes::InGamePanel, &panel);

        auto& tutorials = engine::SceneObject::Create("Tutorials").AddComponent<game::TutorialController>();
        engine::SceneObject& tapObject = engine::SceneObject::Create("TapTo", &ui.GetTransform());
        tapTo = &tapObject.AddComponent<game::TapToTutorial>();
        tapTo->HandImage = &static_cast<engine::RectTransform&>(
            engine::SceneObject::CreateWith<engine::RectTransform>("Hand", &tapObject.GetTransform())
                .GetTransform());
        // The hand starts hidden; it is registered under TapTo so that the tutorial controller can
        // find and run it.
        tapObject.SetActive(false);
        tutorials._tutorialDictionary.Set(game::TutorialType::TapTo, engine::Ref<game::TutorialBase>(tapTo));
        hints = &engine::SceneObject::Create("Hints").AddComponent<game::UINavigationTutorialController>();
        // Each hint type gets its own button, so a test can tell which of the two the hand points
        // at.
        for (UITutorialType t :
             {UITutorialType::EnergyCapacityUpgrade, UITutorialType::CalorieCapacityUpgrade}) {
            auto& button =
                engine::SceneObject::CreateWith<engine::RectTransform>("Button", &ui.GetTransform())
                    .AddComponent<engine::Button>();
            hints->_uiTransformByIds.Set(t, engine::Ref<engine::Button>(&button));
        }

        engine::SceneObject& cardObject =
            engine::SceneObject::CreateWith<engine::RectTransform>("Card", &panelObject.GetTransform());
        // Inactive while the component is added and bound, so the card is first enabled by Open
        // with its references in place.
        cardObject.SetActive(false);
        card = &cardObject.AddComponent<CapacityContainer>();
        content::BindCapacityCard(*card);
        card->UpgradeBarnParticle().Subscribe(engine::Delegate<>::Wrap([this] { ++particles; }));
        panels->Open(game::GameContentTypes::InGamePanel);
    }

    // Presses the button of a part's variant, or the card's close button, as the player would.
    static void Press(engine::SceneObject& parent, const char* name = "Button") {
        // The named child must exist and carry a button, as the lookup is used without a check.
        parent.GetTransform().Find(name)->Object().GetComponent<engine::Button>()->Click();
    }

    static void SetCoins(float coins) {
        PlayerData::Instance().SetCoinAmount(std::make_shared<ScientificFloat>(coins, 0));
    }
    static double Coins() { return static_cast<double>(*PlayerData::Instance().CoinAmount()); }
    // Takes energy first, then calorie. Call it before Open, so that the storage and the card both
    // start from these levels.
    static void SetLevels(int energy, int calorie) {
        PlayerData::Instance().SetEnergyStorageLevel(energy);
        PlayerData::Instance().SetCalorieStorageLevel(calorie);
    }
    // Initializes the storage before activating the card, because the card builds its variants
    // when it becomes active. A card that is already open has to be deactivated first to be
    // rebuilt.
    void Open() {
        storage->Initialize();
        card->Object().SetActive(true);
    }
    game::EconomyController& Economy() const { return gameController->EconomyController(); }
    // Formats the economy's price as the card is expected to, so tests compare text with text and
    // need no fixed prices.
    std::string EnergyPrice(int level) const {
        return Tamvira::FloatingPoint::Extensions::Beautify(
            Economy().GetEnergyCapacityUpgradePrice(level, false), 2);
    }
    // Which of the paid, disabled and advert variants show, as "P", "N" or "A" (several letters are a fault).
    static std::string Shown(const engine::Ref<engine::SceneObject>& p,
                             const engine::Ref<engine::SceneObject>& n,
                             const engine::Ref<engine::SceneObject>& a) {
        // Letters are joined rather than chosen, so paid and advert showing together read "PA" and
        // nothing showing reads as an empty string; both fail a comparison with a single letter.
        return std::string(p->ActiveSelf() ? "P" : "") + (n->ActiveSelf() ? "N" : "") +
               (a->ActiveSelf() ? "A" : "");
    }
    std::string EnergyVariant() const {
        return Shown(card->_energyCapacityPositiveContainer, card->_energyCapacityNegativeContainer,
                     card->_energyCapacityAdContainer);
    }
    std::string CalorieVariant() const {
        return Shown(card->_calorieCapacityPositiveContainer, card->_calorieCapacityNegativeContainer,
                     card->_calorieCapacityAdContainer);
    }
    // Without an active target of this type the hand does not play, so hint tests call this before
    // Open.
    game::NavigationTutorialTarget& EnergyCentreGoal() {
        auto& goal = engine::SceneObject::Create("Goal").AddComponent<game::NavigationTutorialTarget>();
        goal.NavigationTutorialType = game::NavigationTutorialType::EnergyCenter;
        game::NavigationTutorialTarget::SetActiveTutorialTarget(&goal);
        return goal;
    }
    // The button the running hand points at, or none.
    engine::Button* HandTarget() const {
        // Gives null both when another tutorial or none is running and when the hand has no
        // parameters yet, so callers can compare the result directly.
        if (game::TutorialController::Instance()->ActiveTutorial() != tapTo || !tapTo->_tutorialParam)
            return nullptr;
        return tapTo->_tutorialParam->TargetButton.Get();
    }
    engine::Button* HintButton(UITutorialType type) const { return hints->GetButtonByUITutorialId(type); }

    game::GameController* gameController = nullptr;
    game::CalorieController* calories = nullptr;
    game::WorkerStorageController* storage = nullptr;
    testsupport::ads::HeldAdController* ads = nullptr;
    ZantraNavigation::PanelManager* panels = nullptr;
    game::TapToTutorial* tapTo = nullptr;
    game::UINavigationTutorialController* hints = nullptr;
    CapacityContainer* card = nullptr;
    // Counts the card's upgrade effect, which should play once per successful upgrade and not for
    // a refused click or an unwatched advert.
    int particles = 0;
};

TEST_F(CapacityCardTest, EachPartShowsOneVariantByAffordabilityAndConnection) {
    const struct Row {
        bool affordable;
        bool online;
        // Affordability comes first: with the coins the paid variant shows even offline, and the
        // connection matters only when coins are short.
        const char* variant;
    } rows[] = {
        {true, true, "P"},
        {true, false, "P"},
        {false, true, "A"},
        {false, false, "N"},
    };
    // Level 3 keeps both parts past the free first step, so the coins really decide.
    SetLevels(3, 3);
    // The sum of both prices; either price alone is covered, and nothing is bought in this test.
    const float enough = static_cast<float>(*Economy().GetEnergyCapacityUpgradePrice(3, false)) +
                         static_cast<float>(*Economy().GetCalorieCapacityUpgradePrice(3, false));
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.affordable ? "affordable, " : "short, ") +
                     (row.online ? "online" : "offline"));
        SetCoins(row.affordable ? enough : 0.0f);
        ZantraUtils::InternetConnectionController::SetHasConnection(row.online);
        // Closing first makes Open a real activation, so the card is rebuilt for this row's coins
        // and connection.
        card->Object().SetActive(false);
        Open();
        EXPECT_EQ(EnergyVariant(), row.variant);
        EXPECT_EQ(CalorieVariant(), row.variant);
        EXPECT_EQ(
            CapacityContainer::ChooseVariant(row.affordable, row.online) == CapacityContainer::Variant::Ad,
            std::string(row.variant) == "A");
    }
    // The last row leaves the disabled variant showing, yet the advert texts are checked as well:
    // hidden variants must be filled in too.
    EXPECT_EQ(card->_energyCapacityAdLevelText->GetText(), "LVL 3");
    EXPECT_EQ(card->_energyCapacityNegativePriceText->GetText(), EnergyPrice(3));
    EXPECT_EQ(card->_calorieCapacityNegativeCurrentValueText->GetText(),
              Game::Scripts::Helpers::Extensions::KiloFormatter::KiloFormat(
                  static_cast<std::int32_t>(Economy().GetCalorieCapacity(3, false))));
    // Only the opening of the gain text is pinned, not the amount that follows it.
    EXPECT_EQ(card->_energyCapacityAdUpgradeText->GetText().substr(0, 2), "(+");
}

TEST_F(CapacityCardTest, TheFirstUpgradeIsFreeAndThenThePriceAndNormalTextsReturn) {
    SetLevels(1, 1);
    SetCoins(0);
    // No coins and no connection would normally give the disabled variant; the paid one must show
    // because the step from level 1 is free.
    ZantraUtils::InternetConnectionController::SetHasConnection(false);
    Open();
    EXPECT_EQ(EnergyVariant(), "P");
    EXPECT_TRUE(card->_energyPositiveUpgradeFreeText->ActiveSelf());
    // The free label is switched on the disabled variant too, although that variant is hidden at
    // this point.
    EXPECT_TRUE(card->_calorieNegativeUpgradeFreeText->ActiveSelf());
    EXPECT_FALSE(card->_energyPositiveUpgradeButtonTexts->ActiveSelf());
    EXPECT_FALSE(card->_calorieNegativeUpgradeButtonTexts->ActiveSelf());

    // Moves energy from level 1 to 2 at no cost, after which the card must rebuild itself without
    // being reopened.
    Press(*card->_energyCapacityPositiveContainer);
    EXPECT_EQ(Coins(), 0.0);
    EXPECT_EQ(PlayerData::Instance().EnergyStorageLevel(), 2);
    EXPECT_EQ(calories->EnergyCapacity(), Economy().GetEnergyCapacity(2));
    EXPECT_EQ(particles, 1);
    EXPECT_EQ(card->_energyCapacityPositiveLevelText->GetText(), "LVL 2");
    EXPECT_EQ(card->_energyCapacityNegativePriceText->GetText(), EnergyPrice(2));
    EXPECT_EQ(EnergyVariant(), "N") << "level 2 is not free and no coins are left";
    EXPECT_FALSE(card->_energyPositiveUpgradeFreeText->ActiveSelf());
    EXPECT_TRUE(card->_energyNegativeUpgradeButtonTexts->ActiveSelf());
    EXPECT_TRUE(card->_caloriePositiveUpgradeFreeText->ActiveSelf())
        << "the calorie part is still at level 1";

    card->OnEnergyCapacityUpgradeClick();  // a click that was on its way before the rebuild
    EXPECT_EQ(PlayerData::Instance().EnergyStorageLevel(), 2)
        << "a paid click without the coins changes nothing";
    EXPECT_EQ(particles, 1);
}

TEST_F(CapacityCardTest, AnEnergyUpgradeRebuildsTheCaloriePartWithTheCoinsLeft) {
    SetLevels(2, 2);
    const float energyPrice = static_cast<float>(*Economy().GetEnergyCapacityUpgradePrice(2, false));
    const float caloriePrice = static_cast<float>(*Economy().GetCalorieCapacityUpgradePrice(2, false));
    ASSERT_GT(energyPrice, 0.0f);
    // The dearer of the two prices makes each upgrade affordable alone but not both. With prices
    // of 100 and 80, for example, 100 coins show two paid variants, and buying the first leaves 0.
    SetCoins(std::max(energyPrice, caloriePrice));
    Open();
    ASSERT_EQ(CalorieVariant(), "P");
    Press(*card->_energyCapacityPositiveContainer);
    // Nothing was clicked in the calorie part, so it changes only if an upgrade rebuilds both
    // parts. The connection is up, hence the advert variant and not the disabled one.
    EXPECT_EQ(CalorieVariant(), "A");
    EXPECT_EQ(EnergyVariant(), "A");
}

TEST_F(CapacityCardTest, AWatchedAdvertGivesOneLevelWithoutCoinsAndAnUnwatchedOneNothing) {
    SetLevels(2, 2);
    SetCoins(0);
    Open();
    ASSERT_EQ(CalorieVariant(), "A");
    Press(*card->_calorieCapacityAdContainer);
    // Reports an advert that was not watched to the end: no level and no particles.
    card->_calorieCapacityRewarded->AdResulted.Raise(false);
    EXPECT_EQ(PlayerData::Instance().CalorieStorageLevel(), 2);
    EXPECT_EQ(particles, 0);

    // Two presses before any result count as two advert requests but must earn one level.
    Press(*card->_calorieCapacityAdContainer);
    Press(*card->_calorieCapacityAdContainer);
    card->_calorieCapacityRewarded->AdResulted.Raise(true);
    // The first report uses up the pending reward, so the level stops at 3 instead of reaching 4.
    card->_calorieCapacityRewarded->AdResulted.Raise(true);  // a watched advert is reported twice
    EXPECT_EQ(PlayerData::Instance().CalorieStorageLevel(), 3);
    EXPECT_EQ(calories->CalorieCapacity(), Economy().GetCalorieCapacity(3, false));
    EXPECT_EQ(card->_calorieCapacityAdLevelText->GetText(), "LVL 3");
    EXPECT_EQ(particles, 1);
    EXPECT_EQ(Coins(), 0.0);
    // One failed try and two presses make three requests. Each is logged when the button is
    // pressed, whatever the advert's result.
    EXPECT_EQ(ads->Reasons,
              (std::vector<std::string>{"CalorieCapacity", "CalorieCapacity", "CalorieCapacity"}));

    ZantraUtils::InternetConnectionController::SetHasConnection(false);
    // Calls the click handler directly while offline. No request may start, so the watched result
    // raised next has nothing to reward.
    card->OnEnergyRewardedClick();
    card->_energyCapacityRewarded->AdResulted.Raise(true);
    EXPECT_EQ(PlayerData::Instance().EnergyStorageLevel(), 2) << "offline no advert starts";
}

TEST_F(CapacityCardTest, TheHandPointsAtTheEnergyButtonAfterAFifthOfASecondAndAnUpgradeCompletesTheGoal) {
    SetLevels(1, 1);
    SetCoins(0);
    game::NavigationTutorialTarget& goal = EnergyCentreGoal();
    Open();
    // The hand waits 0.2 seconds: at 0.1 it is still absent, and by 0.25, after the second run, it
    // must be there.
    RunFor(0.1);
    EXPECT_EQ(HandTarget(), nullptr);
    RunFor(0.15);
    // The hand teaches the first capacity upgrade on the energy button, whichever part asked for it.
    ASSERT_EQ(HandTarget(), HintButton(UITutorialType::EnergyCapacityUpgrade));

    // Upgrades calories although the hand points at the energy button: either part's upgrade ends
    // the hint and completes the goal. It costs nothing at level 1.
    Press(*card->_calorieCapacityPositiveContainer);
    RunFrames(1);
    EXPECT_EQ(game::TutorialController::Instance()->ActiveTutorial(), nullptr);
    EXPECT_TRUE(goal.Completed);
    // Longer than the 0.2 second delay, so a hand started again by the upgrade would be caught.
    RunFor(0.3);
    EXPECT_EQ(game::TutorialController::Instance()->ActiveTutorial(), nullptr) << "level 2 plays no hand";
}

TEST_F(CapacityCardTest, NoHandWithoutTheEnergyCentreGoalOrOnceTheCardIsClosed) {
    SetLevels(1, 1);
    Open();
    // The level and the wait would allow a hand, so the missing goal is what keeps it away.
    RunFor(0.3);
    EXPECT_EQ(game::TutorialController::Instance()->ActiveTutorial(), nullptr);

    EnergyCentreGoal();
    // Closed so that the next Open starts afresh, this time with the goal in place.
    card->Object().SetActive(false);
    int closed = 0;
    // Subscribed after the deactivation above, so the count covers just the close button's press.
    CapacityContainer::OnCapacityContainerClosed().Subscribe(engine::Delegate<>::Wrap([&] { ++closed; }));
    Open();
    // Closes before the 0.2 seconds have passed; the pending hand must be dropped instead of
    // appearing over a closed card.
    Press(card->Object(), "CloseButton");
    EXPECT_FALSE(card->Object().ActiveSelf());
    EXPECT_EQ(closed, 1);
    RunFor(0.3);
    EXPECT_EQ(game::TutorialController::Instance()->ActiveTutorial(), nullptr);
}

}  // namespace
