#include <gtest/gtest.h>

#include "app/run/AutoplayWorld.h"
#include "game/core/plots/GridBehaviour.h"
#include "game/core/plots/GridController.h"
#include "tests/support/game/world/AvatarWorld.h"

namespace {

using engine::Vector3;

Vector3 Middle(int id) {
    return game::GridController::CalculateWorldPosition(id);
}

// Plots in an L round a closed corner: 4749 (start) and 4849 open, 4850 and 4950 open beyond them; 4750
// closed, walled off, in the corner between 4749 and 4850.
class AutoplayWorldTest : public testsupport::game::AvatarWorldTest {
  protected:
    void SetUp() override {
        AvatarWorldTest::SetUp();
        LoadWorld({{.Id = 4749, .Price = 1},
                   {.Id = 4750, .Price = 30},
                   {.Id = 4849, .Price = 1},
                   {.Id = 4850, .Price = 1},
                   {.Id = 4950, .Price = 1},
                   {.Id = 5050, .Price = 40}},
                  "4749,4849,4850,4950");
        // The stored price list would otherwise set the prices of plots it knows.
        world.Grids->Grids.Find(4750)->RequiredMoney = 30.0f;
        world.Grids->Grids.Find(5050)->RequiredMoney = 40.0f;
        seen.Find();
    }
    app::AutoplayWorld seen;
};

// The way to a place goes over open plots, round the closed ones, one plot's middle after the other; on the
// plot itself or the next one it is the place; where no way is known, the place itself.
TEST_F(AutoplayWorldTest, TheWayGoesOverOpenPlotsRoundClosedOnes) {
    const Vector3 start = Middle(4749);
    EXPECT_EQ(seen.Waypoint(start, Middle(4950)), Middle(4849)) << "round the closed corner, not across it";
    EXPECT_EQ(seen.Waypoint(Middle(4849), Middle(4950)), Middle(4850));
    EXPECT_EQ(seen.Waypoint(Middle(4850), Middle(4950)), Middle(4950)) << "the next plot: straight there";
    // A sign on a closed plot is reached from an open neighbour of it.
    const Vector3 sign = Middle(5050) + Vector3{0.0f, 0.0f, -4.0f};
    EXPECT_EQ(seen.Waypoint(start, sign), Middle(4849));
    const Vector3 beyond = Middle(6060);
    EXPECT_EQ(seen.Waypoint(start, beyond), beyond);
    EXPECT_EQ(app::AutoplayWorld::CellOf(Middle(4950) + Vector3{4.9f, 0.0f, -4.9f}), 4950);
}

// What is on offer: the cheapest plot whose sign shows; the closed corner's sign shows beside open plots.
TEST_F(AutoplayWorldTest, TheCheapestPlotOnOfferIsTheOneWithTheLowestPrice) {
    game::GridBehaviour* cheapest = seen.CheapestOnOffer();
    ASSERT_NE(cheapest, nullptr);
    EXPECT_EQ(cheapest->Id(), 4750);
    EXPECT_TRUE(seen.IsOpen(4950));
    EXPECT_FALSE(seen.IsOpen(4750));
    EXPECT_FALSE(seen.Finish().has_value());
}

}  // namespace
