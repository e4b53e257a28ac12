/*
 * Checks how the game controller turns writes to its flags into events and delayed work. The
 * events are static and outlive a controller, while the flags belong to one instance, so a
 * destroyed controller must take its waiting actions with it. Handlers and queued actions write to
 * one shared log, which lets a test compare their exact interleaving. Each flag has its own rule
 * for when a write is announced, and the tests pin these down by writing the same value twice or
 * by reading the flag from inside a handler.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/core/config/GameConfig.h"
#include "game/core/flow/GameController.h"
#include "tests/support/game/GameCoreFixture.h"

namespace {

using game::GameController;

class GameControllerTest : public testsupport::game::GameCoreTest {
  protected:
    void SetUp() override {
        GameCoreTest::SetUp();
        controller = &AddGameController();
    }

    // Records what happens, in order.
    std::vector<std::string> log;
    engine::Delegate<bool> Recorder(std::string name) {
        return engine::Delegate<bool>::Wrap(
            [this, name](bool value) { log.push_back(name + (value ? "(true)" : "(false)")); });
    }
    // Queued actions take no argument, so their entries are bare names and stand apart from
    // handler entries such as "A(true)".
    std::function<void()> Action(std::string name) {
        return [this, name] { log.push_back(name); };
    }

    GameController* controller = nullptr;
};

TEST_F(GameControllerTest, InitializedIsRaisedOnlyWhenTheFlagChanges) {
    GameController::Initialized().Subscribe(Recorder("Initialized"));
    // The flag starts as false, so this write changes nothing. Of the three writes only the second
    // is a change, which leaves one entry.
    controller->SetIsInitialized(false);
    controller->SetIsInitialized(true);
    controller->SetIsInitialized(true);
    EXPECT_EQ(log, (std::vector<std::string>{"Initialized(true)"}));
    EXPECT_TRUE(controller->IsInitialized());
}

// Each waiting action holds its own place among the event's handlers, waits through a raise with
// false and runs once.
TEST_F(GameControllerTest, QueuedActionsRunOnceInSubscriptionOrderWhenTheGameInitializes) {
    GameController::Initialized().Subscribe(Recorder("A"));
    controller->DoAfterInitialized(Action("first"));
    GameController::Initialized().Subscribe(Recorder("B"));
    controller->DoAfterInitialized(Action("second"));

    // Raised directly, because the setter would swallow a false while the flag is already false.
    GameController::Initialized().Raise(false);
    EXPECT_EQ(log, (std::vector<std::string>{"A(false)", "B(false)"}));
    log.clear();

    controller->SetIsInitialized(true);
    EXPECT_EQ(log, (std::vector<std::string>{"A(true)", "first", "B(true)", "second"}));
    log.clear();

    // The flag has to drop first, since a repeated true raises nothing. The second rise reaches A
    // and B but neither action, so both have left the event.
    controller->SetIsInitialized(false);
    controller->SetIsInitialized(true);
    EXPECT_EQ(log, (std::vector<std::string>{"A(false)", "B(false)", "A(true)", "B(true)"}));
    log.clear();

    // The flag is already true, so the action runs inside this call instead of waiting for a
    // raise.
    controller->DoAfterInitialized(Action("now"));
    EXPECT_EQ(log, (std::vector<std::string>{"now"}));
}

TEST_F(GameControllerTest, ActionsQueuedOnADestroyedControllerNeverRun) {
    controller->DoAfterInitialized(Action("lost"));
    engine::SceneObject::Destroy(controller->Object());
    RunFrames(1);
    GameController& next = AddGameController();
    next.SetIsInitialized(true);
    EXPECT_TRUE(log.empty());
    // Zero handlers shows that the waiting action was removed from the event, not merely skipped
    // when it was raised.
    EXPECT_EQ(GameController::Initialized().Count(), 0u);
}

TEST_F(GameControllerTest, LeavingAPlotTriggerIsAnnouncedOnEveryWriteBeforeTheFlagChanges) {
    std::vector<bool> seen;
    GameController::OnPlayerExitGridTrigger().Subscribe(
        engine::Delegate<>::Wrap([&] { seen.push_back(controller->IsPlayerInGridTrigger()); }));
    controller->SetIsPlayerInGridTrigger(true);
    controller->SetIsPlayerInGridTrigger(false);
    controller->SetIsPlayerInGridTrigger(false);
    // Three writes give two entries. Writing true is silent, the first false is announced while
    // the flag still reads true, and the second is announced although it was false already.
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_FALSE(controller->IsPlayerInGridTrigger());
}

TEST_F(GameControllerTest, TheRateUsTimeOutIsAnnouncedAtOnceAndEndsThreeSecondsOfRealTimeLater) {
    int announced = 0;
    GameController::OnRateUsTimedOut().Subscribe(engine::Delegate<>::Wrap([&] { ++announced; }));
    controller->SetIsRateUsTimeOut(true);
    EXPECT_EQ(announced, 0);
    // Writing true is neither announced nor visible in the flag; only the wait started by writing
    // false turns it true.
    EXPECT_FALSE(controller->IsRateUsTimeOut());

    engine::Time::SetTimeScale(0.0f);  // real time decides
    controller->SetIsRateUsTimeOut(false);
    EXPECT_EQ(announced, 1);
    // 2.9 seconds is just short of the limit and the next 0.2 makes 3.1. With the time scale at
    // zero, a wait on game time would never end.
    RunFor(2.9);
    EXPECT_FALSE(controller->IsRateUsTimeOut());
    RunFor(0.2);
    EXPECT_TRUE(controller->IsRateUsTimeOut());
}

TEST_F(GameControllerTest, TheEconomyIsMadeOnceAndCountsPlotsThroughTheProviderSetLater) {
    game::EconomyController& economy = controller->EconomyController();
    EXPECT_EQ(&economy, &controller->EconomyController());
    // The bonus is switched on first, so the zero below comes from the missing provider and not
    // from a disabled setting.
    ReceiveServerSettings({{"bonusCapacityPerOpenLandEnabled", true}});
    EXPECT_EQ(economy.GetBonusCalorieCapacityForOpenLands(), 0) << "no plot manager yet";
    controller->SetOpenedGridCountProvider([] { return 5; });
    // The economy was made before the provider was set, so it must look the provider up at each
    // call. Five plots give 200, which is 40 for each.
    EXPECT_EQ(economy.GetBonusCalorieCapacityForOpenLands(), 200);
}

}  // namespace
