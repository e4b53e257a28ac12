#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/core/finish/EndGameCrowd.h"
#include "game/core/plots/GridController.h"
#include "tests/support/game/plots/PlotScene.h"

namespace {

using game::Actions;

class RecordingCrowdAnimator : public game::ICrowdAnimator {
  public:
    std::vector<std::string> Triggers;
    void SetTrigger(std::string_view name) override { Triggers.emplace_back(name); }
};

class EndGameCrowdTest : public testsupport::game::PlotTest {};

TEST_F(EndGameCrowdTest, EachPoseFiresItsTriggerAndTalkingFiresNone) {
    const std::vector<std::pair<Actions, std::vector<std::string>>> cases{{Actions::Dance1, {"Dance1"}},
                                                                          {Actions::Dance2, {"Dance2"}},
                                                                          {Actions::Pos1, {"Pos1"}},
                                                                          {Actions::Talking, {}}};
    for (const auto& [action, expected] : cases) {
        engine::SceneObject& member = engine::SceneObject::Create("Member");
        auto& animator = member.AddComponent<RecordingCrowdAnimator>();
        member.AddComponent<game::EndGamePeopleBehaviour>().Action = action;
        RunFrames(1);
        EXPECT_EQ(animator.Triggers, expected) << static_cast<int>(action);
    }
}

TEST_F(EndGameCrowdTest, TheBodyGuardRunsOnceTheEndBridgeOpensAndPosesAtTheEnd) {
    BuildScene("4749");
    SetUpGrids();
    engine::SceneObject& guardObject = engine::SceneObject::Create("Guard");
    guardObject.GetTransform().SetPosition({0.0f, 2.0f, 0.0f});
    auto& animator = guardObject.AddComponent<RecordingCrowdAnimator>();
    guardObject.SetActive(false);
    auto& guard = guardObject.AddComponent<game::EndGameBodyGuardBehaviour>();
    guard.Action = Actions::Pos1;
    guard.EndBridgeGridId = 4750;
    guard.EndGamePosition = {10.0f, 0.0f, 0.0f};
    guard.EndGameRunDuration = 2.0f;
    guardObject.SetActive(true);
    RunFor(0.5);
    EXPECT_EQ(animator.Triggers, std::vector<std::string>{"Pos1"});

    controller->OpenGrid(4750);
    RunFor(1.0);
    ASSERT_EQ(animator.Triggers, (std::vector<std::string>{"Pos1", "Run"}));
    RunFor(2.5);
    EXPECT_EQ(animator.Triggers, (std::vector<std::string>{"Pos1", "Run", "Pos1"}));
    // At the end point, at its own height.
    EXPECT_NEAR(guardObject.GetTransform().Position().x, 10.0f, 1e-3f);
    EXPECT_NEAR(guardObject.GetTransform().Position().y, 2.0f, 1e-3f);
}

}  // namespace
