/*
 * Checks the shipped avatar animator and main scene against what the game code expects of them.
 * The first three tests work on the controller alone: its parameters, the events in its clips, and
 * a running boxing pose whose clip events reach the game through a relay component on the same
 * model. The last one registers the content, loads the main scene and looks up plots, avatar and
 * activity objects in it. Names and plot numbers are written out here on purpose, so a change in
 * the content that the game does not share fails a test.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/animation/AvatarAnimator.h"
#include "content/world/PlotTable.h"
#include "content/world/WorldBuilder.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/activities/minigames/CandyTreeBehaviour.h"
#include "game/activities/minigames/MiniGameController.h"
#include "game/core/config/GameConfig.h"
#include "game/core/plots/GridBehaviour.h"
#include "game/core/plots/GridController.h"
#include "game/world/avatar/AnimationEvents.h"
#include "game/world/avatar/Player.h"
#include "game/world/buildings/BuildingsTriggerBehaviour.h"
#include "tests/support/game/GameCoreFixture.h"

namespace {

using Kind = engine::AnimatorControllerParameterType;

class AvatarContentTest : public testsupport::game::GameCoreTest {};

TEST_F(AvatarContentTest, TheAvatarControllerDeclaresEveryParameterOfTheAnimationFacade) {
    const auto controller = content::AvatarAnimatorController();
    // Each row pairs a name with the kind the game sets it as. A name with the wrong kind would
    // still be found, so the kind is compared as well.
    struct Row {
        const char* name;
        Kind kind;
    } rows[] = {
        {"Running", Kind::Bool},
        {"Sprint", Kind::Bool},
        {"Boxing", Kind::Bool},
        {"HoldTree", Kind::Bool},
        {"Snatch", Kind::Bool},
        {"SitupStart", Kind::Bool},
        {"PushUp", Kind::Bool},
        {"RopeJumpStart", Kind::Bool},
        {"Climb", Kind::Bool},
        {"ScooterHold", Kind::Bool},
        {"BoatDrive", Kind::Bool},
        {"Speed", Kind::Float},
        {"Fatness", Kind::Float},
        {"ShakeTree", Kind::Trigger},
        {"SnatchTrigger", Kind::Trigger},
        {"Situp", Kind::Trigger},
        {"Burpee", Kind::Trigger},
        {"RopeJump", Kind::Trigger},
        {"Feeding", Kind::Trigger},
        {"Harvesting", Kind::Trigger},
        {"Poking", Kind::Trigger},
        {"ShakingShaker", Kind::Trigger},
        {"RageMode", Kind::Trigger},
        {"Reset", Kind::Trigger},
        {"ScooterHoldStart", Kind::Trigger},
    };
    // With the lookups below, the equal count makes the match run both ways: a missing parameter
    // fails its lookup and an extra one fails here.
    EXPECT_EQ(controller->Parameters().size(), std::size(rows));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const int index = controller->FindParameter(row.name);
        // A failed lookup gives a negative index, so the test has to stop before using it to read
        // the list.
        ASSERT_GE(index, 0);
        EXPECT_EQ(controller->Parameters()[index].Type, row.kind);
    }
    // The states the activities ask for by name.
    for (const char* state : {"Idle", "Run", "Snatch", "Situp", "PushUp", "Climb"})
        EXPECT_GE(controller->FindState(state), 0) << state;
}

TEST_F(AvatarContentTest, EveryClipEventReachesTheRelayWithinItsClip) {
    engine::SceneObject& model = engine::SceneObject::Create("Model");
    // The relay is called directly, without an animator, so every event is tried, even in states
    // that a running animation would seldom reach.
    auto& relay = model.AddComponent<game::AnimationEvents>();
    std::set<std::string> names;
    for (const auto& state : content::AvatarAnimatorController()->States())
        for (const auto& e : state.Clip.Events) {
            SCOPED_TRACE(state.Name + " " + e.FunctionName);
            // Event times are fractions of the clip's length, not seconds; one outside 0 to 1
            // would lie beyond the clip.
            EXPECT_GE(e.Time, 0.0f);
            EXPECT_LE(e.Time, 1.0f);
            engine::AnimationEvent call;
            call.FunctionName = e.FunctionName;
            // The relay answers whether it knows the function name, so a misspelt event in a clip
            // fails here instead of being lost while playing.
            EXPECT_TRUE(relay.ReceiveMessage(call));
            names.insert(e.FunctionName);
        }
    // Every paced activity has its moment in some clip.
    for (const char* name :
         {"OnHit", "BarbellUp", "BarbellEnd", "SportStartAnimationEnd", "OnThatPoint", "SportAnimationEnd",
          "SportEndAnimationEnd", "OnHandsDown", "OnRopeJumpEnd", "OnGoingDown", "OnJumpedDown", "OnTreeHold",
          "OnRageModeAnimationEnded", "OnFeedingAnimTrigger", "OnHarvestTrailTrigger"})
        EXPECT_TRUE(names.contains(name)) << name;
}

TEST_F(AvatarContentTest, TheBoxingPoseLandsAPunchEverySwing) {
    engine::SceneObject& model = engine::SceneObject::Create("Model");
    // Animator and relay sit on the same object, because the animator delivers its clip events to
    // the components beside it.
    auto& animator = model.AddComponent<engine::Animator>();
    animator.SetController(content::AvatarAnimatorController());
    model.AddComponent<game::AnimationEvents>();
    int hits = 0;
    game::AnimationEvents::Hit().Subscribe(engine::Delegate<>::Wrap([&] { ++hits; }));
    // A Bool holds the pose until it is cleared, so the swings repeat, where a Trigger would be
    // used up by a single transition.
    animator.SetBool("Boxing", true);
    // Punches fall at about 0.36, 1.16, 1.96, 2.76 and 3.56 seconds. That makes five, or four when
    // entering the pose takes up some of the time.
    RunFor(4.0, 0.02);
    // 0.8 s swings, the punch at 45 % of each.
    EXPECT_GE(hits, 4);
    EXPECT_LE(hits, 5);
    animator.SetBool("Boxing", false);
    // Gives the animator time to leave the pose, so a punch already under way is counted before
    // the number is noted. The two seconds after that would hold at least two more swings.
    RunFor(0.5, 0.02);
    const int after = hits;
    RunFor(2.0, 0.02);
    EXPECT_EQ(hits, after);
}

TEST_F(AvatarContentTest, TheMainSceneIsTheShippedPlotTableWithTheAvatarOnItsStartPlot) {
    const auto& rows = content::ShippedPlots();
    std::set<int> ids;
    // The insert reports whether the number was new, so a duplicate is named even though the set
    // would silently drop it.
    for (const auto& row : rows) EXPECT_TRUE(ids.insert(row.Id).second) << "plot " << row.Id << " twice";
    for (int initial : {4749, 4849, 4850, 5951}) EXPECT_TRUE(ids.contains(initial)) << initial;

    // Registration comes before loading, because the scene manager can only build scenes that the
    // content has made known.
    content::RegisterContent();
    engine::SceneManager::LoadSceneNow(content::MainScene);
    RunFor(0.1, 0.02);
    auto* grids = engine::SceneObject::FindObjectOfType<game::GridController>();
    ASSERT_NE(grids, nullptr);
    // Compares the built plots with the table's rows; together with the unique numbers above, no
    // row was skipped or merged.
    EXPECT_EQ(grids->Grids.Entries().size(), rows.size());
    auto* avatar = engine::SceneObject::FindObjectOfType<game::Player>();
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(avatar->GetTransform().Position(),
              game::GridController::CalculateWorldPosition(content::ShippedMap().StartGridId) +
                  game::GameConfig::PlayerOffset);
    const auto pads = engine::SceneObject::FindGameObjectsWithTag(game::MiniGameController::_walkingPadTag);
    // The size is asserted first because the next line reads the first pad. The pad, the tree and
    // the energy centre are each tied to the plot they must hang under.
    ASSERT_EQ(pads.size(), 1u);
    EXPECT_TRUE(pads[0]->GetTransform().IsChildOf(grids->Grids.Find(4849)->GetTransform()));
    auto* tree = engine::SceneObject::FindObjectOfType<game::CandyTreeBehaviour>();
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(tree->GetTransform().IsChildOf(grids->Grids.Find(4750)->GetTransform()));
    std::size_t centres = 0;
    // The search passes true to take in inactive objects too, so a centre that is still switched
    // off on a closed plot is counted.
    for (auto* building : engine::SceneObject::FindObjectsOfType<game::BuildingsTriggerBehaviour>(true))
        if (building->_type == game::BuildingTypes::EnergyCenter) {
            ++centres;
            EXPECT_TRUE(building->GetTransform().IsChildOf(grids->Grids.Find(4751)->GetTransform()));
        }
    EXPECT_EQ(centres, 1u);
    EXPECT_EQ(engine::Log::Count(engine::LogType::Error), 0u);
}

}  // namespace
