/*
 * Drives the calorie bar through changes of the meter and its capacity, and checks the text, the
 * fill and the label shown when it is full. Tests change CalorieController, whose events reach the
 * counter; raising such an event by hand passes it a chosen old value. The counter then moves to
 * the new state over time, so tests look at it once during the movement and once after. SetUp and
 * Settle let the bar come to rest, which gives each step a known starting point.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/finish/FinishController.h"
#include "game/core/flow/GameController.h"
#include "game/core/player/PlayerData.h"
#include "game/screens/hud/CalorieResourceContainerElement.h"
#include "game/screens/hud/EnergyResourceContainerElement.h"
#include "tests/support/game/GameCoreFixture.h"

namespace {

// A calorie bar with its icon, value text, full label and fill, over an initialised game core.
class CalorieCounterTest : public testsupport::game::GameCoreTest {
  protected:
    void SetUp() override {
        GameCoreTest::SetUp();
        game = &AddGameController();
        calories = &AddCalorieController();
        calories->SetCalorieCapacity(1000);
        engine::SceneObject& root = engine::SceneObject::CreateWith<engine::RectTransform>("CalorieBar");
        auto child = [&root](const char* name) -> engine::SceneObject& {
            return engine::SceneObject::CreateWith<engine::RectTransform>(name, &root.GetTransform());
        };
        icon = &child("Icon").AddComponent<engine::Image>();
        value = &child("Value").AddComponent<engine::Text>();
        full = &child("Full").AddComponent<engine::Text>();
        fill = &child("Fill").AddComponent<engine::Image>();
        full->Object().SetActive(false);
        counter = &root.AddComponent<::game::CalorieResourceContainerElement>();
        counter->_resourceIcon = icon;
        counter->_currentResourceText = value;
        counter->_resourceFullText = full;
        counter->_fillImage = fill;
        // Comes last because the bar shows its first values once the game is initialised, and it
        // needs its images and texts by then.
        game->SetIsInitialized(true);
        RunFor(1.5);
    }

    // Moves the meter and lets the bar settle.
    void Settle(float amount) {
        calories->SetCalorie(amount);
        // The longest count takes 1 s, so 1.5 s is enough for it. A flash of the full label that
        // follows such a count is still running at that point.
        RunFor(1.5);
    }

    ::game::GameController* game = nullptr;
    ::game::CalorieController* calories = nullptr;
    ::game::CalorieResourceContainerElement* counter = nullptr;
    engine::Image* icon = nullptr;
    engine::Image* fill = nullptr;
    engine::Text* value = nullptr;
    engine::Text* full = nullptr;
};

TEST_F(CalorieCounterTest, ShowsTheMeterOnceTheGameIsInitialised) {
    EXPECT_EQ(value->GetText(), "0/1K");
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.0f);
}

TEST_F(CalorieCounterTest, ValueTweenLastsByTheNewValue) {
    struct Row {
        // The time grows with the value up to a limit: 40 takes 0.1 s, 300 takes 0.6 s, and 800
        // and 950 both take 1 s.
        float target;
        double seconds;
    } rows[] = {{40.0f, 0.1}, {300.0f, 0.6}, {800.0f, 1.0}, {950.0f, 1.0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.target);
        Settle(0.0f);
        calories->SetCalorie(row.target);
        // Looks 0.05 s before the expected end and again 0.05 s after it, so each duration is held
        // to within that margin.
        RunFor(row.seconds - 0.05);
        EXPECT_LT(fill->FillAmount(), row.target / 1000.0f) << "still counting";
        RunFor(0.1);
        EXPECT_FLOAT_EQ(fill->FillAmount(), row.target / 1000.0f);
        EXPECT_EQ(value->GetText(), std::to_string(static_cast<int>(row.target)) + "/1K");
    }
}

TEST_F(CalorieCounterTest, SkipRuleComparesTheOldValueWithTheCurrentOne) {
    // A change from about 1 is a real change and counts up.
    Settle(0.9f);
    calories->SetCalorie(300.0f);
    RunFor(0.2);
    EXPECT_GT(fill->FillAmount(), 0.0f);
    EXPECT_LT(fill->FillAmount(), 0.3f) << "tweened, not shown at once";
    RunFor(0.5);
    EXPECT_EQ(value->GetText(), "300/1K");

    // An event whose old value is within 0.2 of the current one is shown at once.
    calories->CalorieChanged().Raise(300.1f);
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.3f);
    EXPECT_EQ(value->GetText(), "300/1K");
}

TEST_F(CalorieCounterTest, ReachingTheCapacityFlashesTheFullLabelOnce) {
    // A small capacity keeps the count at its shortest, 0.1 s.
    calories->SetCalorieCapacity(40);
    calories->SetCalorie(40.0f);
    // The count ends at 0.1 s and the flash begins there, so at 0.15 s the label has taken the
    // place of the value.
    RunFor(0.15);
    EXPECT_TRUE(counter->IsFullFlashActive());
    EXPECT_TRUE(full->Object().ActiveSelf());
    EXPECT_FALSE(value->Object().ActiveSelf());
    EXPECT_FLOAT_EQ(fill->FillAmount(), 1.0f);
    RunFor(0.35);
    // A second full check during the flash does not restart it.
    calories->CalorieChanged().Raise(0.0f);
    RunFor(0.2);
    EXPECT_TRUE(counter->IsFullFlashActive());
    // The time is now 1.15 s. The first flash ends at about 1.1 s, while one restarted by the
    // second check would last until about 1.6 s.
    RunFor(0.45);
    EXPECT_FALSE(counter->IsFullFlashActive()) << "ends 1 s after the first one began";
    EXPECT_FALSE(full->Object().ActiveSelf());
    EXPECT_TRUE(value->Object().ActiveSelf());
    EXPECT_EQ(value->GetText(), "40/40");
    EXPECT_EQ(full->GetColor(), engine::Color::White());
}

TEST_F(CalorieCounterTest, LeavingFullHidesTheLabel) {
    // The count to 1000 takes 1 s and the flash another 1 s, so the flash is still on when the
    // value drops to 400.
    Settle(1000.0f);
    calories->SetCalorie(1000.0f);
    calories->SetCalorie(400.0f);
    RunFor(1.0);
    EXPECT_FALSE(full->Object().ActiveSelf());
    EXPECT_TRUE(value->Object().ActiveSelf());
    EXPECT_EQ(value->GetText(), "400/1K");
}

TEST_F(CalorieCounterTest, CapacityUpgradeCountsTheShownCapacityUp) {
    calories->SetCalorieCapacity(500);
    // Tells the counter of the starting capacity directly and gives it time to arrive there,
    // before the upgrade that the test is about.
    counter->OnCapacityUpgrade();
    RunFor(1.1);
    Settle(200.0f);
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.4f);
    // No call to the counter this time; it has to follow the change by itself. With 200 calories
    // the fill falls from 200 / 500 = 0.4 to 200 / 1000 = 0.2 while the shown capacity climbs.
    calories->CalorieCapacity(1000);
    RunFor(0.5);
    EXPECT_GT(counter->ShownCapacity(), 500);
    EXPECT_LT(counter->ShownCapacity(), 1000);
    EXPECT_LT(fill->FillAmount(), 0.4f);
    EXPECT_GT(fill->FillAmount(), 0.2f);
    RunFor(0.6);
    EXPECT_EQ(counter->ShownCapacity(), 1000);
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.2f);
    EXPECT_EQ(value->GetText(), "200/1K");
}

TEST_F(CalorieCounterTest, JourneyResetCountsUpFromZero) {
    Settle(500.0f);
    ::game::FinishController::Reset().Raise();
    RunFor(0.3);
    EXPECT_LT(fill->FillAmount(), 0.5f);
    RunFor(0.8);
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.5f);
}

TEST_F(CalorieCounterTest, ADestroyedCounterLeavesTheEvents) {
    // The reset event is static and can have other listeners, so it is compared with its earlier
    // count. The calorie events have the counter as their only listener here and must end up
    // empty.
    const std::size_t before = ::game::FinishController::Reset().Count();
    engine::SceneObject::Destroy(counter->Object());
    RunFrames(1);
    EXPECT_EQ(::game::FinishController::Reset().Count(), before - 1);
    EXPECT_TRUE(calories->CalorieChanged().Empty());
    EXPECT_TRUE(calories->CalorieCapacityChanged().Empty());
}

}  // namespace
