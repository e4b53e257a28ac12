/*
 * Checks the guidance that points a player at goals and buttons. The first fixture drives one goal
 * and one arrow directly, reading results from a completion event and from transforms. The second
 * builds a small interface in its set-up and then plays hints through a controller that looks up a
 * button by id and starts the tap tutorial. Button clicks, caller callbacks and the completion
 * event append to one shared list of strings, so a single comparison proves both which of them ran
 * and in what order. A panel has to be opened before a hint is played, because the open panel
 * decides whether it appears.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "foundation/navigation/Demo/MyPanel.h"
#include "foundation/navigation/PanelManager.h"
#include "game/core/assets/GameContentTypes.h"
#include "game/screens/guidance/Navigation3DBehaviour.h"
#include "game/screens/guidance/NavigationTutorialTarget.h"
#include "game/screens/guidance/TapToTutorial.h"
#include "game/screens/guidance/TutorialController.h"
#include "game/screens/guidance/UINavigationTutorialController.h"
#include "game/screens/hud/InGamePanel.h"
#include "tests/support/EngineFixture.h"

namespace {

using game::NavigationTutorialTarget;
using game::UINavigationTutorialController;
using game::UITutorialType;

class NavigationTutorialTargetTest : public testsupport::EngineTest {};

TEST_F(NavigationTutorialTargetTest, AGoalCompletesOnceUntilItIsCleared) {
    engine::SceneObject& object = engine::SceneObject::Create("Goal");
    object.GetTransform().SetPosition(engine::Vector3{10, 0, 20});
    auto& goal = object.AddComponent<NavigationTutorialTarget>();
    int raised = 0;
    // The event belongs to the class rather than to one goal, so the handler compares the pointer
    // it receives with this goal as well as counting.
    NavigationTutorialTarget::TutorialCompleted().Subscribe(
        engine::Delegate<NavigationTutorialTarget*>::Wrap([&](NavigationTutorialTarget* t) {
            EXPECT_EQ(t, &goal);
            ++raised;
        }));
    goal.CompleteTutorial();
    // The first call leaves Completed set, so this repeat raises nothing and the count stays at 1.
    goal.CompleteTutorial();
    EXPECT_EQ(raised, 1);
    // Clearing the flag is enough to arm the goal again; no new subscription or component is
    // needed.
    goal.Completed = false;
    goal.CompleteTutorial();
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(goal.GetTargetPosition(), (engine::Vector3{10, 0, 20}));
}

TEST_F(NavigationTutorialTargetTest, TheArrowTurnsByTheFullAngleAndBobsAlongItsStartingForward) {
    engine::SceneObject& root = engine::SceneObject::Create("Arrow");
    // A yaw of 90 degrees turns the root's forward from +z to +x. The loop below therefore expects
    // the model's local position to move along x, while its height stays at 2 and its z at 0.
    root.GetTransform().SetEulerAngles(engine::Vector3{0, 90, 0});
    engine::SceneObject& model = engine::SceneObject::Create("Model", &root.GetTransform());
    model.GetTransform().SetLocalPosition(engine::Vector3{0, 2, 0});
    auto& arrow = root.AddComponent<game::Navigation3DBehaviour>();
    arrow._arrowTransform = &model.GetTransform();
    arrow._animationDuration = 1.0f;
    // Starts at 1, the far end of the bob, so that the minimum taken later can only come from the
    // return movement.
    float peak = 0.0f, back = 1.0f;
    // 200 frames of 0.01 s make 2 s, twice the animation duration, which leaves time for the way
    // out and the way back.
    for (int frame = 0; frame < 200; ++frame) {
        RunFrames(1, 1.0 / 100);
        const engine::Vector3 p = model.GetTransform().LocalPosition();
        EXPECT_NEAR(p.y, 2.0f, 1e-4f);
        EXPECT_NEAR(p.z, 0.0f, 1e-4f) << "out along the forward the root had when it started";
        peak = std::max(peak, p.x);
        // The model also begins at 0, so the minimum is recorded only once the peak has passed
        // 0.99. Without this condition the starting position would pass for a completed return.
        if (peak > 0.99f) back = std::min(back, p.x);
    }
    EXPECT_NEAR(peak, 1.0f, 0.01f);
    EXPECT_NEAR(back, 0.0f, 0.01f);

    // The expected yaw is the whole angle between +z and the direction, height included, measured
    // the other way round when x is negative. For {0, 1, 3} that is atan(1/3) = 18.4349 degrees,
    // although the direction has no sideways part; {-1, 0, 0} gives 360 - 90 = 270. A zero
    // direction must give 0.
    struct Row {
        engine::Vector3 toDir;
        float yaw;
    } rows[] = {{{1, 0, 0}, 90.0f},
                {{-1, 0, 0}, 270.0f},
                {{0, 1, 3}, 18.4349f},
                {{0, 0, -1}, 180.0f},
                {{0, 0, 0}, 0.0f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.yaw);
        arrow.UpdateNavigation(engine::Vector3{5, 0, 5}, row.toDir);
        EXPECT_EQ(root.GetTransform().Position(), (engine::Vector3{5, 0, 5}));
        float yaw = root.GetTransform().EulerAngles().y;
        // A heading of 0 may be read back as just under 360. Folding it, for example 359.995 to
        // -0.005, keeps the comparison with 0 within tolerance.
        if (yaw > 359.99f) yaw -= 360.0f;
        EXPECT_NEAR(yaw, row.yaw, 0.01f);
    }
    // Called on the component, but it is the root object that has to go inactive.
    arrow.SetActive(false);
    EXPECT_FALSE(root.ActiveSelf());
}

// The panel manager with the in-game panel and one other panel, the gesture tutorials with their tap-here
// view, and the hint controller's table with one HUD button.
class UINavigationTutorialTest : public testsupport::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::SceneObject& ui = engine::SceneObject::CreateWith<engine::RectTransform>("UI");
        panels = &ui.AddComponent<ZantraNavigation::PanelManager>();
        Bind<game::InGamePanel>(ui, game::GameContentTypes::InGamePanel);
        Bind<ZantraNavigation::Demo::MyPanel>(ui, "OtherPanel");

        auto& tutorials = engine::SceneObject::Create("Tutorials").AddComponent<game::TutorialController>();
        engine::SceneObject& viewObject = engine::SceneObject::Create("TapTo", &ui.GetTransform());
        tapTo = &viewObject.AddComponent<game::TapToTutorial>();
        tapTo->HandImage = &static_cast<engine::RectTransform&>(
            engine::SceneObject::CreateWith<engine::RectTransform>("Hand", &viewObject.GetTransform())
                .GetTransform());
        // The view starts hidden, so a test that finds it inactive after a hint sees the same
        // state as before any hint.
        viewObject.SetActive(false);
        tutorials._tutorialDictionary.Set(game::TutorialType::TapTo, engine::Ref<game::TutorialBase>(tapTo));

        auto& buttonObject =
            engine::SceneObject::CreateWith<engine::RectTransform>("Upgrade", &ui.GetTransform());
        button = &buttonObject.AddComponent<engine::Button>();
        // Added before any hint is played, so the list shows the button's own action in relation
        // to what the hint adds.
        button->OnClick().AddListener(engine::Delegate<>::Wrap([this] { calls.push_back("button"); }));
        hints = &engine::SceneObject::Create("Hints").AddComponent<UINavigationTutorialController>();
        // The only entry in the table; every other id, such as Worker1Upgrade, has no button to
        // point at.
        hints->_uiTransformByIds.Set(UITutorialType::EnergyCapacityUpgrade,
                                     engine::Ref<engine::Button>(button));
        UINavigationTutorialController::UITutorialCompleted().Subscribe(
            engine::Delegate<std::string, UITutorialType>::Wrap(
                [this](std::string key, UITutorialType) { calls.push_back("completed " + key); }));
    }

    template <class View>
    void Bind(engine::SceneObject& ui, const std::string& type) {
        engine::SceneObject& o =
            engine::SceneObject::CreateWith<engine::RectTransform>(type, &ui.GetTransform());
        o.SetActive(false);
        View& view = o.AddComponent<View>();
        // The view's content type and the key of its definition are the same string, which is also
        // the one the tests pass to Open.
        view.SetContentType(type);
        panels->AddDefinition(type, &view);
    }

    void Play(UITutorialType id) {
        hints->Play("Key", id,
                    [this](const std::string& key, UITutorialType) { calls.push_back("done " + key); });
    }

    ZantraNavigation::PanelManager* panels = nullptr;
    game::TapToTutorial* tapTo = nullptr;
    engine::Button* button = nullptr;
    UINavigationTutorialController* hints = nullptr;
    std::vector<std::string> calls;
};

TEST_F(UINavigationTutorialTest, NoHintOffTheInGamePanelOrForAButtonNotInTheTable) {
    panels->Open("OtherPanel");
    // This id is in the table, so only the open panel can be what keeps the hint away.
    Play(UITutorialType::EnergyCapacityUpgrade);
    EXPECT_EQ(game::TutorialController::Instance()->ActiveTutorial(), nullptr);

    panels->Open(game::GameContentTypes::InGamePanel);
    // Now the panel is right and the id is the one without a button.
    Play(UITutorialType::Worker1Upgrade);
    EXPECT_EQ(game::TutorialController::Instance()->ActiveTutorial(), nullptr);
    EXPECT_EQ(hints->GetButtonByUITutorialId(UITutorialType::Worker1Upgrade), nullptr);
    // Neither refused hint may leave a callback on the button, so the click logs its own action
    // alone.
    button->Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"button"}));
}

TEST_F(UINavigationTutorialTest, PressingThePointedButtonRunsItsActionThenTheCallerThenTheEvent) {
    panels->Open(game::GameContentTypes::InGamePanel);
    Play(UITutorialType::EnergyCapacityUpgrade);
    EXPECT_EQ(game::TutorialController::Instance()->ActiveTutorial(), tapTo);
    // Played while the first hint still runs: it logs a warning and its callback is dropped, which
    // is why "done Key" appears once below, not twice.
    Play(UITutorialType::EnergyCapacityUpgrade);
    EXPECT_EQ(engine::Log::Count(engine::LogType::Warning, "There is a tutorial which is currently running!"),
              1u);

    button->Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"button", "done Key", "completed Key"}));
    // The callbacks are already in the list straight after the click; the end of the tutorial and
    // its hidden view are checked one frame later.
    RunFrames(1);
    EXPECT_EQ(game::TutorialController::Instance()->ActiveTutorial(), nullptr);
    EXPECT_FALSE(tapTo->Object().ActiveSelf());

    Play(UITutorialType::EnergyCapacityUpgrade);
    hints->StopActiveTutorial();
    RunFrames(1);
    EXPECT_EQ(game::TutorialController::Instance()->ActiveTutorial(), nullptr);
    // The three entries are those of the earlier click.
    EXPECT_EQ(calls.size(), 3u) << "a stopped hint reports nothing";
}

}  // namespace
