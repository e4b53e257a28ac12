/*
 * Checks the crowd at the end of the game: members that strike a pose, and a body guard that runs
 * to an end point once a given plot opens. The animator built here has one state per trigger, so
 * the current state's name tells which trigger fired last. The guard test steps time in small
 * frames and notes each change of state, which turns the run into a short list to compare.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/core/finish/EndGameCrowd.h"
#include "game/core/plots/GridController.h"
#include "tests/support/game/plots/PlotScene.h"

namespace {

using game::Actions;

// A crowd member's animator: each trigger enters the state of its name at once, so the state sequence
// shows the triggers fired.
class EndGameCrowdTest : public testsupport::game::PlotTest {
  protected:
    static engine::Animator& AddAnimator(engine::SceneObject& member) {
        engine::AnimatorController::Builder b("Crowd");
        b.State("Idle").Loop();
        for (const char* pose : {"Dance1", "Dance2", "Pos1", "Run"}) {
            b.Trigger(pose);
            b.State(pose).Loop();
        }
        for (const char* pose : {"Dance1", "Dance2", "Pos1", "Run"}) b.AnyState(pose).When(pose);
        auto& animator = member.AddComponent<engine::Animator>();
        animator.SetController(b.Build());
        return animator;
    }
    // Records the animator's state whenever it changes.
    void Watch(const engine::Animator& animator, std::vector<std::string>& states) {
        // Sampling happens once a frame and repeats are dropped, so a state entered and left
        // within one frame would go unseen.
        const std::string& now = animator.CurrentStateName();
        if (states.empty() || states.back() != now) states.push_back(now);
    }
};

TEST_F(EndGameCrowdTest, EachPoseFiresItsTriggerAndTalkingFiresNone) {
    const std::vector<std::pair<Actions, std::vector<std::string>>> cases{{Actions::Dance1, {"Dance1"}},
                                                                          {Actions::Dance2, {"Dance2"}},
                                                                          {Actions::Pos1, {"Pos1"}},
                                                                          {Actions::Talking, {}}};
    for (const auto& [action, expected] : cases) {
        engine::SceneObject& member = engine::SceneObject::Create("Member");
        engine::Animator& animator = AddAnimator(member);
        member.AddComponent<game::EndGamePeopleBehaviour>().Action = action;
        RunFrames(2);
        // Talking has no trigger, so the animator must still be in its Idle start state.
        EXPECT_EQ(animator.CurrentStateName(), expected.empty() ? "Idle" : expected.front())
            << static_cast<int>(action);
    }
}

TEST_F(EndGameCrowdTest, TheBodyGuardRunsOnceTheEndBridgeOpensAndPosesAtTheEnd) {
    // Only plot 4749 is open at first, so the guard's bridge plot, 4750, is still closed.
    BuildScene("4749");
    SetUpGrids();
    engine::SceneObject& guardObject = engine::SceneObject::Create("Guard");
    guardObject.GetTransform().SetPosition({0.0f, 2.0f, 0.0f});
    engine::Animator& animator = AddAnimator(guardObject);
    // The guard stays inactive until its fields are set, so that it first runs with its pose, plot
    // and end point in place.
    guardObject.SetActive(false);
    auto& guard = guardObject.AddComponent<game::EndGameBodyGuardBehaviour>();
    guard.Action = Actions::Pos1;
    guard.EndBridgeGridId = 4750;
    guard.EndGamePosition = {10.0f, 0.0f, 0.0f};
    guard.EndGameRunDuration = 2.0f;
    guardObject.SetActive(true);
    std::vector<std::string> states;
    const auto run = [&](double seconds) {
        for (double t = 0.0; t < seconds; t += 0.05) {
            RunFrames(1, 0.05);
            Watch(animator, states);
        }
    };
    run(0.5);
    EXPECT_EQ(states, std::vector<std::string>{"Pos1"});

    controller->OpenGrid(4750);
    // One second is half of the two second run, so the guard must still be running. The next 2.5 s
    // carry it well past the end.
    run(1.0);
    ASSERT_EQ(states, (std::vector<std::string>{"Pos1", "Run"}));
    run(2.5);
    EXPECT_EQ(states, (std::vector<std::string>{"Pos1", "Run", "Pos1"}));
    // At the end point, at its own height.
    EXPECT_NEAR(guardObject.GetTransform().Position().x, 10.0f, 1e-3f);
    // The end point has a height of 0 but the guard started at 2, so the run must move it without
    // taking over the target's height.
    EXPECT_NEAR(guardObject.GetTransform().Position().y, 2.0f, 1e-3f);
}

}  // namespace
