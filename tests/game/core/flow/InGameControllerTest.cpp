/*
 * Takes the in-game controller through a round: picking a level template from the player level,
 * starting the level, hearing its end, showing the level-end panel and announcing the outcome.
 * Levels report through static events, and the controller answers by changing panels, which takes
 * some frames, so tests run a short span before they read the active panel. One log collects panel
 * closings, level starts and game starts and ends, so that their order can be compared. Dispose
 * closes a round by destroying the level object, after which the same controller can be
 * initialized again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "foundation/navigation/Nav.h"
#include "foundation/navigation/PanelManager.h"
#include "game/core/assets/GameContentTypes.h"
#include "game/core/flow/InGameController.h"
#include "game/core/player/PlayerData.h"
#include "game/screens/screens/GameOverPanel.h"
#include "game/screens/screens/GameOverPanelParams.h"
#include "game/screens/screens/LoadingPanel.h"
#include "game/world/feedback/LevelBehaviour.h"
#include "tests/support/game/GameCoreFixture.h"

namespace {

using game::GameContentTypes;
using game::InGameController;
using game::LevelBehaviour;

// An empty view is enough, because the tests read only this panel's content type.
class InGameTestPanel : public ZantraNavigation::PanelView {};

// The in-game controller with three level templates ("Levels/Level_Sand", "_Snow", "_Moon") and the panels
// it changes between, the loading panel open.
class InGameControllerTest : public testsupport::game::GameCoreTest {
  protected:
    void SetUp() override {
        GameCoreTest::SetUp();
        // The templates are registered under the full path while SetLevels below gets the short
        // names, so the controller has to put the same prefix in front to find them.
        for (const char* name : {"Sand", "Snow", "Moon"})
            engine::Templates::Register(std::string("Levels/Level_") + name, [](engine::SceneObject& root) {
                root.AddComponent<LevelBehaviour>();
            });

        auto& ui = engine::SceneObject::CreateWith<engine::RectTransform>("UI");
        ui.AddComponent<engine::Canvas>();
        panels = &ui.AddComponent<ZantraNavigation::PanelManager>();
        Bind<game::LoadingPanel>(GameContentTypes::LoadingPanel, ui);
        Bind<InGameTestPanel>(GameContentTypes::InGamePanel, ui);
        gameOver = &Bind<game::GameOverPanel>(GameContentTypes::GameOverPanel, ui);
        ui.AddComponent<ZantraNavigation::Nav>();

        controller = &engine::SceneObject::Create("InGameController").AddComponent<InGameController>();
        controller->SetLevels({"Sand", "Snow", "Moon"});
        RunFrames(1);
        // A panel has to be open before a round starts, so that Initialize has something to close.
        // The recorders are subscribed after this, which keeps the set-up out of the log.
        panels->Open(GameContentTypes::LoadingPanel);
        RunFrames(1);

        panels->Closing.Subscribe(engine::Delegate<const std::string&>::Wrap(
            controller, [this](const std::string& type) { log.push_back("Closing " + type); }));
        LevelBehaviour::Started().Subscribe(
            engine::Delegate<>::Wrap(controller, [this] { log.push_back("LevelStarted"); }));
        InGameController::GameStarted().Subscribe(
            engine::Delegate<>::Wrap(controller, [this] { log.push_back("GameStarted"); }));
        InGameController::GameEnded().Subscribe(engine::Delegate<bool>::Wrap(
            controller,
            [this](bool success) { log.push_back(success ? "GameEnded(true)" : "GameEnded(false)"); }));
    }

    // Uses one string as the object's name, the view's content type and the manager's key, so
    // ActivePanel can be compared with the same constants that open a panel.
    template <class View>
    View& Bind(const std::string& type, engine::SceneObject& ui) {
        auto& object = engine::SceneObject::CreateWith<engine::RectTransform>(type, &ui.GetTransform());
        // Switched off before the view is added, so the panel stays hidden until the manager opens
        // it.
        object.SetActive(false);
        View& view = object.AddComponent<View>();
        view.SetContentType(type);
        panels->AddDefinition(type, &view);
        return view;
    }

    std::string ActivePanel() const {
        auto* view = panels->ActivePanelView();
        // With no active panel a comparison simply fails instead of following a null pointer.
        return view ? view->ContentType() : "";
    }

    std::vector<std::string> log;
    ZantraNavigation::PanelManager* panels = nullptr;
    game::GameOverPanel* gameOver = nullptr;
    InGameController* controller = nullptr;
};

TEST_F(InGameControllerTest, TheLevelTemplateFollowsThePlayerLevelRoundTheList) {
    const struct {
        int playerLevel;
        const char* level;
    } cases[] = {{1, "Sand"},
                 {2, "Snow"},
                 {3, "Moon"},
                 {4, "Sand"},
                 {5, "Snow"},
                 {301, "Sand"},
                 // Levels below 1 count back from the first, never out of the list.
                 {0, "Moon"},
                 {-1, "Snow"}};
    // The index is the level minus one, wrapped to three entries. Level 301 gives 300, which
    // divides evenly and lands on Sand. Level 0 gives -1, which must wrap to 2, Moon; the plain
    // C++ remainder would stay at -1 and fall outside the list.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.playerLevel);
        EXPECT_EQ(controller->GetLevelToLoad(c.playerLevel).Name(), std::string("Levels/Level_") + c.level);
    }
}

TEST_F(InGameControllerTest, AnEmptyLevelListLoadsNothingAndTheGameStillStarts) {
    controller->SetLevels({});
    EXPECT_FALSE(controller->GetLevelToLoad(1));
    // Counted before Initialize runs, so the one error belongs to the direct call above.
    EXPECT_EQ(engine::Log::Count(engine::LogType::Error, "level list is empty"), 1u);

    bool calledBack = false;
    controller->Initialize([&] { calledBack = true; });
    EXPECT_TRUE(calledBack);
    EXPECT_EQ(controller->CurrentLevel(), nullptr);
    // Without a level there is no "LevelStarted" entry, but the panel change and the start
    // announcement still happen.
    EXPECT_EQ(log, (std::vector<std::string>{"Closing LoadingPanel", "GameStarted"}));
}

// The level object is made and started, the in-game panel asked for, the start announced, and only then
// the caller's callback runs; the panel opens once the loading panel has closed.
TEST_F(InGameControllerTest, InitializeStartsTheLevelOfThePlayerLevelBeforeTheCallback) {
    game::PlayerData::Instance().SetPlayerLevel(2);
    controller->Initialize([this] { log.push_back("callback"); });

    ASSERT_NE(controller->CurrentLevel(), nullptr);
    // Player level 2 picks the second name, and the "(Clone)" suffix shows that the level is an
    // instance made from the template.
    EXPECT_EQ(controller->CurrentLevel()->Object().Name(), "Levels/Level_Snow(Clone)");
    EXPECT_EQ(log,
              (std::vector<std::string>{"LevelStarted", "Closing LoadingPanel", "GameStarted", "callback"}));
    RunFor(0.2);
    EXPECT_EQ(ActivePanel(), GameContentTypes::InGamePanel);
}

// One second of game time after the level reports its end, the level-end panel opens with the outcome and
// a score; its completion announces the end. Further reports of that level are no longer heard.
TEST_F(InGameControllerTest, ALevelEndOpensTheLevelEndPanelAndItsCompletionAnnouncesTheEnd) {
    // Both passes use the same controller, so the second also checks that a disposed round leaves
    // nothing behind that disturbs the next.
    for (const bool success : {false, true}) {
        SCOPED_TRACE(success);
        log.clear();
        controller->Initialize({});
        RunFor(0.2);
        log.clear();

        LevelBehaviour::Completed().Raise(success);
        // The opposite outcome follows at once. If it were still heard, it could replace the first
        // result, which the IsSuccess check below would show.
        LevelBehaviour::Completed().Raise(!success);
        // At half speed the 1.9 seconds are 0.95 of game time, just before the panel is due, and
        // 0.2 more makes 1.05, just after. A wait on real time would already have ended at the
        // first check.
        engine::Time::SetTimeScale(0.5f);
        RunFor(1.9, 0.01);
        // The engine's log is not cleared between passes, so the second pass starts with the one
        // message left by the first.
        EXPECT_EQ(engine::Log::Count(engine::LogType::Info, "GameoverPanel"), success ? 1u : 0u);
        RunFor(0.2, 0.01);
        engine::Time::SetTimeScale(1.0f);
        EXPECT_EQ(engine::Log::Count(engine::LogType::Info, "GameoverPanel"), success ? 2u : 1u);
        RunFor(0.2);
        ASSERT_EQ(ActivePanel(), GameContentTypes::GameOverPanel);
        // The cast gives null for parameters of another type, and the assertion after it stops the
        // test before they are used.
        auto params = std::dynamic_pointer_cast<game::GameOverPanelParams>(gameOver->Parameters());
        ASSERT_TRUE(params);
        EXPECT_EQ(params->IsSuccess, success);
        // Only the range is checked, so the test does not depend on one exact score.
        EXPECT_GE(params->Score, 100);
        EXPECT_LE(params->Score, 199);
        // The end has not been announced yet; that waits for the panel's completion, which the
        // test calls by hand next.
        EXPECT_EQ(log, std::vector<std::string>{"Closing InGamePanel"});

        params->OnCompleted();
        EXPECT_EQ(log.back(), success ? "GameEnded(true)" : "GameEnded(false)");
        controller->Dispose();
        // Brings back the loading panel, so the next pass starts from the same state as the
        // fixture leaves.
        panels->ChangePanel(GameContentTypes::LoadingPanel);
        RunFor(0.2);
    }
}

TEST_F(InGameControllerTest, ASecondEndWhileTheFirstWaitsIsIgnored) {
    controller->Initialize({});
    RunFor(0.2);
    // Calls EndGame directly, because the controller stops listening to the level after its first
    // report and a second event would never reach the wait.
    controller->EndGame(true);
    RunFor(0.5);
    controller->EndGame(false);
    // This ends 1.7 seconds after the first call. Had the second call started its own wait, that
    // would have run out at 1.5 and left a second message or a false outcome.
    RunFor(1.2);
    EXPECT_EQ(engine::Log::Count(engine::LogType::Info, "GameoverPanel"), 1u);
    auto params = std::dynamic_pointer_cast<game::GameOverPanelParams>(panels->ActiveParams());
    ASSERT_TRUE(params);
    EXPECT_TRUE(params->IsSuccess);
}

TEST_F(InGameControllerTest, DisposeDestroysTheLevelObject) {
    controller->Initialize({});
    // The Ref turns false once its object is destroyed, whereas a plain pointer could not be
    // tested after that.
    engine::Ref<LevelBehaviour> level(controller->CurrentLevel());
    controller->Dispose();
    // Destruction takes effect with the frame, so the reference is checked only after one has run.
    RunFrames(1);
    EXPECT_FALSE(level);
    EXPECT_EQ(controller->CurrentLevel(), nullptr);
}

TEST_F(InGameControllerTest, AGoneControllerNoLongerHearsTheLevel) {
    controller->Initialize({});
    engine::SceneObject::Destroy(controller->Object());
    RunFrames(1);
    // The event is static and outlives the controller, so a handler left behind would call into a
    // destroyed object at the next level end.
    EXPECT_EQ(LevelBehaviour::Completed().Count(), 0u);
}

}  // namespace
