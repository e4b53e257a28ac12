#pragma once

#include "content/world/RegionObjects.h"
#include "tests/support/game/world/AvatarWorld.h"

namespace testsupport::game {

// The avatar world in two map regions, with the in-game panel shown:
//
//   4849 (energy centre)
//   4749 (start, barn)   4750 (burger farm)   4751 (closed, 40 energy; region 2)
//
// Region 1 (bridge 4749) spans x 485 to 505 and z 465 to 485, its barn stands at (487, 0, 474) and its
// burger worker works 4750; region 2 (bridge 4751) is the closed plot, with a barn of its own.
class RegionWorldTest : public AvatarWorldTest {
  protected:
    void LoadRegionWorld();

    content::Regions regions;
};

}  // namespace testsupport::game
