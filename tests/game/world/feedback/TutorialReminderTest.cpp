/*
 * Checks the reminder that shows the tap tutorial once a running farm or pen activity has gone two
 * seconds without a touch. The activity raises an event when it starts or ends, the reminder on
 * the same object follows it, and the tutorial controller decides whether the tutorial may play.
 * Tests advance game time to either side of the two-second limit and ask the controller which
 * tutorial is active. Touches, the end of the activity and another tutorial already playing each
 * change the outcome.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/input/Pointer.h"
#include "engine/ui/RectTransform.h"
#include "game/activities/minigames/IMiniGame.h"
#include "game/core/input/InputController.h"
#include "game/screens/guidance/TutorialBase.h"
#include "game/screens/guidance/TutorialController.h"
#include "game/world/feedback/TutorialReminderBehaviour.h"
#include "tests/support/game/GameCoreFixture.h"

namespace {

using game::MiniGames;
using game::TutorialType;

constexpr double kStep = 0.02;

// A startable activity of a chosen kind, as the farms and pens are.
class Activity : public engine::Behaviour, public game::IMiniGame {
  public:
    MiniGames kind = MiniGames::Farm;
    bool active = false;

    // Hands out the same event that Set raises, so a listener added here hears each start and end.
    engine::Event<>& MiniGameActiveStateChanged() override { return changed_; }
    bool IsMiniGameActive() const override { return active; }
    std::string RewardedReason() const override { return "Activity"; }
    MiniGames MiniGameType() const override { return kind; }
    bool HaveRageMode() const override { return true; }
    bool IsFreeRewarded() const override { return false; }
    void StartMiniGame() override { Set(true); }
    // The reward flag is ignored: both ways of starting have the same effect on the reminder.
    void StartMiniGameWithReward(bool) override { Set(true); }
    void OnShowMiniGameStartUI(game::MiniGameStartUIElement*, game::MiniGameBar*) override {}
    void OnMiniGameStartUIActiveStateChanged(bool) override {}
    void End() { Set(false); }

  private:
    // The flag changes before the event is raised, so a listener that asks IsMiniGameActive sees
    // the new state. The event is raised even if the value stays the same.
    void Set(bool on) {
        active = on;
        changed_.Raise();
    }
    engine::Event<> changed_;
};

class TutorialReminderTest : public testsupport::game::GameCoreTest {
  protected:
    void SetUp() override {
        GameCoreTest::SetUp();
        engine::SceneObject::Create("Input").AddComponent<game::InputController>();
        engine::SceneObject& hands = engine::SceneObject::CreateWith<engine::RectTransform>("Tutorials");
        tutorials = &hands.AddComponent<game::TutorialController>();
        engine::SceneObject& tapObject =
            engine::SceneObject::CreateWith<engine::RectTransform>("Tap", &hands.GetTransform());
        tap = &tapObject.AddComponent<game::TutorialBase>();
        tapObject.SetActive(false);
        // The reminder names a tutorial only by type; this entry leads the controller from Tap to
        // the object that Reminding compares with.
        tutorials->_tutorialDictionary.Add(TutorialType::Tap, tap);
    }

    // Builds an activity of any kind with a reminder beside it. The object is activated last, so
    // the kind and the tutorial type are already set when the reminder wakes.
    Activity& Farm(MiniGames kind) {
        engine::SceneObject& object = engine::SceneObject::Create("Farm");
        object.SetActive(false);
        auto& activity = object.AddComponent<Activity>();
        activity.kind = kind;
        object.AddComponent<game::TutorialReminderBehaviour>()._tutorialType = TutorialType::Tap;
        object.SetActive(true);
        return activity;
    }

    // False also while a different tutorial is active, since the pointers are compared.
    bool Reminding() const { return tutorials->ActiveTutorial() == tap; }

    static void Touch() {
        engine::Pointer::Press({500, 500});
        engine::Pointer::Release();
    }

    game::TutorialController* tutorials = nullptr;
    game::TutorialBase* tap = nullptr;
};

TEST_F(TutorialReminderTest, AnIdleFarmOrPenActivityIsRemindedAfterTheIntervalOthersNever) {
    // Only Farm and Animal are reminded; the other three kinds must stay silent over the same
    // wait.
    struct Row {
        MiniGames kind;
        bool reminds;
    } rows[] = {{MiniGames::Farm, true},
                {MiniGames::Animal, true},
                {MiniGames::GatoradeFarm, false},
                {MiniGames::Barbell, false},
                {MiniGames::CandyTree, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.kind));
        Activity& activity = Farm(row.kind);
        activity.StartMiniGame();
        // 1.9 s stays under the limit, and the next 0.15 s brings the total to about 2.05 s, just
        // past it.
        RunFor(1.9, kStep);
        EXPECT_FALSE(Reminding());
        RunFor(0.15, kStep);
        EXPECT_EQ(Reminding(), row.reminds) << "2 s of game time without a touch";
        // The activity ends and its tutorial stops before the object is destroyed, so the next row
        // starts with no active tutorial and no older reminder still counting.
        activity.End();
        tutorials->StopActiveTutorial();
        RunFrames(2, kStep);
        engine::SceneObject::Destroy(activity.Object());
        RunFrames(1, kStep);
    }
}

TEST_F(TutorialReminderTest, TouchesPostponeTheReminderAndEachShowingStartsTheWatchAgain) {
    Activity& activity = Farm(MiniGames::Farm);
    activity.StartMiniGame();
    for (int i = 0; i < 4; ++i) {
        // The four waits add up to 6 s, three times the limit, but each touch starts the count
        // again from zero.
        RunFor(1.5, kStep);
        Touch();
    }
    EXPECT_FALSE(Reminding()) << "gaps below 2 s";
    RunFor(2.1, kStep);
    ASSERT_TRUE(Reminding());

    // Ends the showing by hand. The two frames and the 1.9 s after it make about 1.94 s, still too
    // early; another 0.2 s crosses the limit.
    tap->OnFinish();
    RunFrames(2, kStep);
    EXPECT_FALSE(Reminding());
    RunFor(1.9, kStep);
    EXPECT_FALSE(Reminding());
    RunFor(0.2, kStep);
    EXPECT_TRUE(Reminding()) << "the watch starts again after the showing";
}

TEST_F(TutorialReminderTest, AnEndedActivityOrABusyTutorialStopsTheChain) {
    Activity& activity = Farm(MiniGames::Animal);
    activity.StartMiniGame();
    RunFor(1.0, kStep);
    // Ends the activity halfway through the wait; the 2 s that follow would be enough if the old
    // count went on.
    activity.End();
    RunFor(2.0, kStep);
    EXPECT_FALSE(Reminding()) << "the activity ended while waiting";

    // Another hint plays when the reminder is due: the controller refuses it and that chain ends.
    game::TutorialBase& other =
        engine::SceneObject::CreateWith<engine::RectTransform>("Drag").AddComponent<game::TutorialBase>();
    tutorials->_tutorialDictionary.Add(TutorialType::Drag, &other);
    tutorials->Play(TutorialType::Drag, {}, "", 1.0f, nullptr);
    activity.StartMiniGame();
    RunFor(2.1, kStep);
    EXPECT_EQ(tutorials->ActiveTutorial(), &other);
    other.OnFinish();
    // Long enough for two more intervals, so a repeated attempt would show up here even though the
    // controller is free again.
    RunFor(4.0, kStep);
    EXPECT_FALSE(Reminding()) << "no second attempt until the next change";
    // Ending and starting again raises the change event, which is what begins a new wait.
    activity.End();
    activity.StartMiniGame();
    RunFor(2.1, kStep);
    EXPECT_TRUE(Reminding());
}

TEST_F(TutorialReminderTest, WithoutAFarmOrPenActivityTheReminderDoesNothing) {
    engine::SceneObject& object = engine::SceneObject::Create("Plain");
    // The object carries no activity, so the reminder must end up with an empty list of targets.
    auto& reminder = object.AddComponent<game::TutorialReminderBehaviour>();
    EXPECT_TRUE(reminder.TargetMiniGames().empty());
}

}  // namespace
