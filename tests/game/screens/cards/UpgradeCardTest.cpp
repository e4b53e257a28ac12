/*
 * Covers the card on which workers and the barn are upgraded, from the pure state rule up to
 * clicks that change levels and coins. The fixture builds a region, its workers, a barn and a card
 * with three rows by hand, and the same index picks the worker kind, its plot and its row. A test
 * first sets open plots, levels, coins and connection, then calls Open, which works out the row
 * states from them. After that a coin change is what refreshes the rows, so a changed connection
 * stays unseen until coins are set again. Results are read from the rows, the region's worker
 * levels and the recorded adverts and events.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ads/analytics/ZanAnalyticsController.h"
#include "ads/ui/RewardedButtonBehaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/device/InternetConnectionController.h"
#include "game/core/config/GameConfig.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/flow/GameController.h"
#include "game/core/player/PlayerData.h"
#include "game/core/workers/RegionalWorkerController.h"
#include "game/core/workers/WorkerStorageController.h"
#include "game/screens/cards/UpgradeContainer.h"
#include "game/screens/cards/UpgradeContainerElement.h"
#include "game/screens/cards/UpgradeIndicatorElement.h"
#include "platform/analytics/EngineAnalytics.h"
#include "tests/support/ads/HeldAdController.h"
#include "tests/support/game/GameCoreFixture.h"
#include "tests/support/game/workers/RecordingWorkers.h"

namespace {

using game::UpgradeContainer;
using game::UpgradeContainerElement;
using game::UpgradeState;
using game::WorkerCollectTypes;
using Tamvira::FloatingPoint::ScientificFloat;

// The checks run in a fixed order and the first that applies wins. A closed field beats
// everything, level 0 means hire whatever the coins, enough coins make the connection irrelevant,
// and only an unaffordable upgrade asks whether an advert can be loaded.
TEST(UpgradeCardStateRule, FieldThenHireThenAffordableThenConnection) {
    const struct Row {
        bool field;
        bool affordable;
        int level;
        bool online;
        UpgradeState state;
    } rows[] = {
        {false, true, 3, true, UpgradeState::FieldNeed},
        {false, false, 0, false, UpgradeState::FieldNeed},
        {true, false, 0, false, UpgradeState::Hire},
        {true, true, 0, true, UpgradeState::Hire},
        {true, true, 2, false, UpgradeState::Price},
        {true, false, 2, true, UpgradeState::Ad},
        {true, false, 2, false, UpgradeState::NoConnection},
    };
    for (const Row& r : rows) {
        // Message prints a bool as a word, so the advert row is traced as truefalse2true.
        SCOPED_TRACE(::testing::Message() << r.field << r.affordable << r.level << r.online);
        EXPECT_EQ(UpgradeContainer::GetUpgradeState(r.field, r.affordable, r.level, r.online), r.state);
    }
}

// A region with three worker kinds (plots 1, 2 and 3, of which a test opens some), its barn and the card
// with three rows, over the game core's economy.
class UpgradeCardTest : public testsupport::game::GameCoreTest {
  protected:
    void SetUp() override {
        GameCoreTest::SetUp();
        AddGameController();
        AddCalorieController();
        engine::SceneObject::Create("WorkerStorage").AddComponent<game::WorkerStorageController>();
        ZantraUtils::InternetConnectionController::SetHasConnection(true);
        ads = &testsupport::ads::HeldAdController::Add();
        region = &engine::SceneObject::Create("Region1").AddComponent<game::RegionalWorkerController>();
        region->SetRegionId(1);
        region->SetWorkerTypes(kinds);
        // The lookup reads the set when it is called, so a test can fill it after SetUp has run.
        region->SetGridOpenLookup([this](int id) { return open.count(id) > 0; });
        // Worker i gets plot i + 1, so opening plots 1 and 2 gives the donut and burger rows a
        // field and leaves the pig row without one.
        for (int i = 0; i < 3; ++i) {
            auto& worker =
                engine::SceneObject::Create("Worker").AddComponent<testsupport::game::RecordingWorkerAI>();
            worker.TargetGridIds = {i + 1};
            region->Workers().Add(kinds[i], engine::Ref<game::WorkerAIBehaviour>(&worker));
        }
        testsupport::game::AddBarn(1);

        engine::SceneObject& cardObject = engine::SceneObject::Create("UpgradeCard");
        // Switched off until the rows and barn parts are in place, so the card does not become
        // active with half of its references still null.
        cardObject.SetActive(false);
        card = &cardObject.AddComponent<UpgradeContainer>();
        for (int i = 0; i < 3; ++i) card->_upgradeContainers.emplace_back(&AddRow(cardObject));
        card->_barnPositiveContainer = &engine::SceneObject::Create("BarnP", &cardObject.GetTransform());
        card->_barnNegativeContainer = &engine::SceneObject::Create("BarnN", &cardObject.GetTransform());
        card->_barnAdContainer = &engine::SceneObject::Create("BarnA", &cardObject.GetTransform());
        card->_barnPositiveUpgradeTexts =
            &engine::SceneObject::Create("BarnFirst", &cardObject.GetTransform());
        card->_barnPositiveButtonText =
            &engine::SceneObject::Create("BarnButton", &cardObject.GetTransform());
        card->_barnPositiveLevelText = &engine::SceneObject::Create("BarnLevel", &cardObject.GetTransform())
                                            .AddComponent<engine::Text>();
        card->UpgradeStorageParticle().Subscribe(engine::Delegate<>::Wrap([this] { ++particles; }));
        cardObject.SetActive(true);
    }

    // Builds the parts a row reaches through its fields. The background image is left unset, which
    // makes the rows run with a null one throughout these tests.
    UpgradeContainerElement& AddRow(engine::SceneObject& parent) {
        engine::SceneObject& o = engine::SceneObject::Create("Row", &parent.GetTransform());
        auto& row = o.AddComponent<UpgradeContainerElement>();
        // The level text sits under a badge of its own, because hiding the level means hiding the
        // text's parent; directly under the row it would take the whole row with it.
        engine::SceneObject& badge = engine::SceneObject::Create("Badge", &o.GetTransform());
        row._levelText =
            &engine::SceneObject::Create("Level", &badge.GetTransform()).AddComponent<engine::Text>();
        row._priceText =
            &engine::SceneObject::Create("Price", &o.GetTransform()).AddComponent<engine::Text>();
        row._buttonsParent = &engine::SceneObject::Create("Buttons", &o.GetTransform());
        engine::SceneObject& buttonObject =
            engine::SceneObject::Create("Button", &row._buttonsParent->GetTransform());
        row._button = &buttonObject.AddComponent<engine::Button>();
        row._buttonBackground = &buttonObject.AddComponent<engine::Image>();
        auto& rewarded = buttonObject.AddComponent<ZantraAds::RewardedButtonBehaviour>();
        rewarded.SetReason("StorageWorker");
        row._rewardedButtonBehaviour = &rewarded;
        // Gives each of the five states a separate face object, so that a lookup by any of them
        // finds something to switch.
        for (UpgradeState s : {UpgradeState::Hire, UpgradeState::FieldNeed, UpgradeState::Price,
                               UpgradeState::NoConnection, UpgradeState::Ad})
            row._buttonContainerDict.Set(s, engine::Ref<engine::SceneObject>(&engine::SceneObject::Create(
                                                "Face", &buttonObject.GetTransform())));
        auto& indicator = engine::SceneObject::Create("Indicator", &o.GetTransform())
                              .AddComponent<game::UpgradeIndicatorElement>();
        // Walks over pointers to the four text fields, so one statement creates a text object for
        // each and stores it in the right field.
        for (engine::Ref<engine::Text>* t : {&indicator._currentValueText, &indicator._upgradePercentageText,
                                             &indicator._targetAttributeText, &indicator._fieldsNeedText})
            *t = &engine::SceneObject::Create("Text", &indicator.Object().GetTransform())
                      .AddComponent<engine::Text>();
        row._indicatorElement = &indicator;
        // Four separate sprites, so a comparison of sprites tells which look a row has taken.
        row._spriteData.ButtonDefaultSprite = engine::Sprite::Create("Default", {1.0f, 1.0f});
        row._spriteData.ButtonDisabledSprite = engine::Sprite::Create("Disabled", {1.0f, 1.0f});
        row._spriteData.ButtonAdSprite = engine::Sprite::Create("Ad", {1.0f, 1.0f});
        row._spriteData.BackgroundDisabledSprite = engine::Sprite::Create("BackgroundOff", {1.0f, 1.0f});
        return row;
    }

    // Stores a new amount object instead of changing the present one. Besides paying for upgrades,
    // this is how the tests make an open card refresh.
    static void SetCoins(float coins) {
        game::PlayerData::Instance().SetCoinAmount(std::make_shared<ScientificFloat>(coins, 0));
    }
    static double Coins() { return static_cast<double>(*game::PlayerData::Instance().CoinAmount()); }
    void Open() { card->Initialize(kinds, 1, true); }
    UpgradeContainerElement& Row(int i) const { return *card->_upgradeContainers[i]; }
    UpgradeState State(int i) const { return Row(i).ElementData().CurrentUpgradeState; }
    // Goes through the engine button, so the listener the row has attached is tested as well.
    void Click(int i) const { Row(i)._button->Click(); }

    const std::vector<WorkerCollectTypes> kinds{WorkerCollectTypes::Donut, WorkerCollectTypes::Burger,
                                                WorkerCollectTypes::Pig};
    std::set<int> open;
    game::RegionalWorkerController* region = nullptr;
    UpgradeContainer* card = nullptr;
    testsupport::ads::HeldAdController* ads = nullptr;
    int particles = 0;
};

TEST_F(UpgradeCardTest, RowsFollowFieldsLevelsCoinsAndConnection) {
    open = {1, 2};
    // The burger row needs a level above 0 here; at level 0 it would ask to hire and ignore the
    // coins.
    region->SaveReWorkerLevels(WorkerCollectTypes::Burger, 2);
    SetCoins(0);
    Open();
    EXPECT_EQ(State(0), UpgradeState::Hire) << "hiring needs no coins";
    EXPECT_EQ(State(1), UpgradeState::Ad);
    EXPECT_EQ(State(2), UpgradeState::FieldNeed);
    // Without a field there is nothing to press, so the buttons' parent is hidden and the text
    // about needed fields takes its place.
    EXPECT_FALSE(Row(2)._buttonsParent->ActiveSelf());
    EXPECT_TRUE(Row(2)._indicatorElement->_fieldsNeedText->Object().ActiveSelf());
    EXPECT_EQ(Row(2)._backgroundImage.Get(), nullptr);
    // The parent of the level text is the badge, which has nothing to show for a worker still at
    // level 0.
    EXPECT_FALSE(Row(0)._levelText->Object().GetTransform().Parent()->Object().ActiveSelf());
    EXPECT_EQ(Row(1)._levelText->GetText(), "LVL 2");

    // A coin change rebuilds every row.
    SetCoins(1e9f);
    EXPECT_EQ(State(1), UpgradeState::Price);
    EXPECT_TRUE(Row(1)._button->IsInteractable());
    ZantraUtils::InternetConnectionController::SetHasConnection(false);
    EXPECT_EQ(State(1), UpgradeState::Price) << "going offline waits for the next refresh";
    // Does two jobs: it makes the upgrade unaffordable and triggers the refresh in which the lost
    // connection is noticed.
    SetCoins(0);
    EXPECT_EQ(State(1), UpgradeState::NoConnection);
    EXPECT_FALSE(Row(1)._button->IsInteractable());
    EXPECT_EQ(Row(1)._buttonBackground->GetSprite(), Row(1)._spriteData.ButtonDisabledSprite);
}

TEST_F(UpgradeCardTest, HiringIsFreeAndTheRowThenShowsItsPrice) {
    open = {1};
    SetCoins(0);
    Open();
    const std::string shownAtOpening = Row(0)._priceText->GetText();
    // Five coins are enough to refresh the row but not to buy the next level, as the advert state
    // after hiring shows. The balance must still be exactly 5 after the click.
    SetCoins(5.0f);
    EXPECT_EQ(Row(0)._priceText->GetText(), shownAtOpening) << "the hire price does not change on a refresh";
    Click(0);
    EXPECT_EQ(region->GetWorkerLevel(WorkerCollectTypes::Donut), 1);
    EXPECT_DOUBLE_EQ(Coins(), 5.0);
    EXPECT_EQ(State(0), UpgradeState::Ad);
    Click(0);  // starts the advert
    Row(0).RewardedButtonBehaviour()->AdResulted.Raise(true);
    Row(0).RewardedButtonBehaviour()->AdResulted.Raise(true);  // a watched advert is reported twice
    EXPECT_EQ(region->GetWorkerLevel(WorkerCollectTypes::Donut), 2);
    // Hiring asked for no advert, so the single request belongs to the second click.
    EXPECT_EQ(ads->Reasons.size(), 1u);
}

TEST_F(UpgradeCardTest, ARowLastShownWithoutConnectionHiresAgainWhenItBecomesHireable) {
    open = {1};
    // Level 3 with no coins and no connection is the way to a disabled button, which the later
    // hire state has to enable again.
    region->SaveReWorkerLevels(WorkerCollectTypes::Donut, 3);
    SetCoins(0);
    ZantraUtils::InternetConnectionController::SetHasConnection(false);
    Open();
    ASSERT_FALSE(Row(0)._button->IsInteractable());
    // The journey reset takes the worker back to level 0.
    region->SaveReWorkerLevels(WorkerCollectTypes::Donut, 0);
    ZantraUtils::InternetConnectionController::SetHasConnection(true);
    // Opens the same card a second time. The level of exactly 1 at the end also shows that one
    // click still counts once after that.
    Open();
    EXPECT_EQ(State(0), UpgradeState::Hire);
    EXPECT_TRUE(Row(0)._button->IsInteractable());
    Click(0);
    EXPECT_EQ(region->GetWorkerLevel(WorkerCollectTypes::Donut), 1);
}

TEST_F(UpgradeCardTest, TheTopLevelStopsUpgradesAndIsReportedOnceWhenReached) {
    engine::SceneObject::Create("Analytics").AddComponent<ZantraAds::ZanAnalyticsController>();
    // Lets the analytics start before the events are cleared, so that whatever is recorded on
    // starting does not get into the count.
    RunFrames(2);
    auto& analytics = platform::DefaultEngineAnalytics::Instance();
    analytics.ClearEvents();
    open = {1};
    // One below the top, so a single purchase reaches it and the report can be tied to that click.
    region->SaveReWorkerLevels(WorkerCollectTypes::Donut, game::GameConfig::MaxWorkerUpgradeLevel - 1);
    SetCoins(1e30f);
    Open();
    ASSERT_EQ(State(0), UpgradeState::Price);
    Click(0);
    EXPECT_EQ(region->GetWorkerLevel(WorkerCollectTypes::Donut), game::GameConfig::MaxWorkerUpgradeLevel);
    // Five more refreshes at the top level, none of which may report it again. The amounts really
    // differ: floats near 1e30 lie about 7.6e22 apart, well below the 1e25 added per round.
    for (int i = 0; i < 5; ++i) SetCoins(1e30f + static_cast<float>(i) * 1e25f);
    // The connection is up in this test; the state is reused because its disabled button also fits
    // a worker with nothing left to buy.
    EXPECT_EQ(State(0), UpgradeState::NoConnection) << "no further level, for coins or an advert";
    Click(0);
    EXPECT_EQ(region->GetWorkerLevel(WorkerCollectTypes::Donut), game::GameConfig::MaxWorkerUpgradeLevel);
    // The events are read after this call, so the count includes what the controller had still to
    // pass on.
    ZantraAds::ZanAnalyticsController::ReportEvents(true);
    const auto& events = analytics.Events();
    // Counted by name, since the clicks may record other events as well.
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const auto& e) { return e.Name == "workerLevelReachedMax"; }),
              1);
}

TEST_F(UpgradeCardTest, TheBarnSectionUpgradesForCoinsAndItsEffectOnlyFollowsAnUpgrade) {
    open = {1};
    SetCoins(0);
    Open();
    EXPECT_TRUE(card->_barnPositiveContainer->ActiveSelf()) << "the first barn step is free";
    EXPECT_TRUE(card->_barnPositiveUpgradeTexts->ActiveSelf());
    EXPECT_FALSE(card->_barnPositiveButtonText->ActiveSelf());
    // Succeeds with no coins because the first step is free. It swaps the introductory text for
    // the button text, and as the next step has a price, the advert container appears.
    card->OnBarnUpgradeButtonClicked();
    EXPECT_EQ(particles, 1);
    EXPECT_EQ(card->_barnPositiveLevelText->GetText(), "LVL 2");
    EXPECT_FALSE(card->_barnPositiveUpgradeTexts->ActiveSelf());
    EXPECT_TRUE(card->_barnPositiveButtonText->ActiveSelf());
    EXPECT_TRUE(card->_barnAdContainer->ActiveSelf());
    // The same call now fails for want of coins, and both the level and the effect count have to
    // stay as they were.
    card->OnBarnUpgradeButtonClicked();
    EXPECT_EQ(particles, 1) << "no coins, no upgrade, no effect";
    EXPECT_EQ(card->_barnPositiveLevelText->GetText(), "LVL 2");
}

}  // namespace
