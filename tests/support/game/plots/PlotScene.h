#pragma once

#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "tests/support/game/GameCoreFixture.h"

namespace game {
class GridBehaviour;
class GridController;
class GridTriggerBehaviour;
}  // namespace game

namespace testsupport::game {

// A small plot map for the plot tests, built from plot templates "Grids/Grid_<id>" as the scene would be:
//
//   4849 (plain)   4850 (plain, needs 12 opened plots)
//   4749 (plain)   4750 (plain)   4751 (rewarded)
//
// 4749 is the start plot (open in the stored list the tests set). The game and calorie controllers exist,
// the energy capacity is large, and layer 8 is named "Player".
class PlotTest : public GameCoreTest {
  protected:
    void SetUp() override;

    // Builds the plots and the manager; `openedGrids` becomes the stored opened list first.
    void BuildScene(const std::string& openedGrids = "4749");
    // Schedules the set-up and runs the frames until it has run.
    void SetUpGrids();

    ::game::GridBehaviour& Grid(int id) const;
    ::game::GridTriggerBehaviour& Trigger(int id) const;
    bool SignShown(int id) const;
    bool TriggerShown(int id) const;
    bool GroundShown(int id) const;
    bool PriceShown(int id) const;
    bool RequiredShown(int id) const;
    std::string PriceText(int id) const;
    bool WallUp(int id, int side) const;

    // The avatar's collider, on an object of the "Player" layer, and one on another layer.
    engine::Collider& PlayerCollider();
    engine::Collider& OtherCollider();

    ::game::GridController* controller = nullptr;
    ::game::CalorieController* calories = nullptr;
    ::game::GameController* gameController = nullptr;
    std::vector<int> ids{4749, 4750, 4751, 4849, 4850};
};

}  // namespace testsupport::game
