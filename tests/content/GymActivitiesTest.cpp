/*
 * Loads the main scene from the registered content and checks four gym spots against a table of
 * tag, plot number and trigger position. Each spot is looked up by component type under its plot's
 * object, so a component placed on another plot counts as missing. The loop then works out which
 * object should be the trigger and checks its tag and its collider. A final check on the error log
 * covers loading and the short run as well as the lookups.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Content.h"
#include "content/world/WorldBuilder.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/activities/minigames/BarbellBehaviour.h"
#include "game/activities/minigames/GymCenterBehaviour.h"
#include "game/activities/minigames/MiniGameController.h"
#include "game/activities/minigames/RopeJumpBehaviour.h"
#include "game/activities/minigames/WallClimbBehaviour.h"
#include "game/core/plots/GridBehaviour.h"
#include "game/core/plots/GridController.h"
#include "tests/support/game/GameCoreFixture.h"

namespace {

using game::MiniGameController;

class GymActivitiesTest : public testsupport::game::GameCoreTest {};

// Each gym spot stands once in the main scene, on its plot, with its trigger tagged and its component
// where the dispatcher looks for it: on the trigger, or on the trigger's parent for the gym mat.
TEST_F(GymActivitiesTest, TheMainSceneHasEachGymSpotOnItsPlotWhereTheDispatcherFindsIt) {
    content::RegisterContent();
    engine::SceneManager::LoadSceneNow(content::MainScene);
    RunFor(0.1, 0.02);
    auto* grids = engine::SceneObject::FindObjectOfType<game::GridController>();
    ASSERT_NE(grids, nullptr);
    // The spot's object under the plot (closed plots hide their ground).
    auto spotOn = [&]<class T>(int gridId) -> engine::SceneObject* {
        T* spot = grids->Grids.Find(gridId)->Object().GetComponentInChildren<T>(true);
        // A missing component becomes a null spot here, so the failure is reported in the loop,
        // under the tag of its row.
        return spot ? &spot->Object() : nullptr;
    };
    // With onParent false the spot itself must be the trigger; with true the spot is the parent
    // and the trigger is looked for among its children.
    struct Row {
        std::string_view tag;
        engine::SceneObject* spot;
        bool onParent;
    } rows[] = {
        {MiniGameController::_barbellTag, spotOn.operator()<game::BarbellBehaviour>(4949), false},
        {MiniGameController::_gymCenterTag, spotOn.operator()<game::GymCenterBehaviour>(4950), true},
        {MiniGameController::_ropeJumpTag, spotOn.operator()<game::RopeJumpBehaviour>(4951), false},
        {MiniGameController::_wallClimbTag, spotOn.operator()<game::WallClimbBehaviour>(4948), false},
    };
    for (const Row& row : rows) {
        // Names the row in a failure message, since the assertions below are the same for all
        // rows. A failed ASSERT ends the whole test, so the rows after it go unchecked.
        SCOPED_TRACE(std::string(row.tag));
        ASSERT_NE(row.spot, nullptr);
        engine::SceneObject* trigger = row.spot;
        if (row.onParent) {
            // Cleared first, so that a mat without a tagged child fails the assertion below
            // instead of being tested as its own trigger.
            trigger = nullptr;
            for (const auto& child : row.spot->Children())
                if (child->CompareTag(row.tag)) trigger = child.get();
            ASSERT_NE(trigger, nullptr);
        }
        EXPECT_TRUE(trigger->CompareTag(row.tag));
        auto* collider = trigger->GetComponent<engine::Collider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_TRUE(collider->IsTrigger);
    }
    EXPECT_EQ(engine::Log::Count(engine::LogType::Error), 0u);
}

}  // namespace
