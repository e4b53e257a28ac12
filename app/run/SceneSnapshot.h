#pragma once

#include <string>
#include <vector>

#include "engine/math/Vector3.h"

namespace app {

// The headless stand-in for the screen: a top-down picture of the live world as SVG. North (+z) is up;
// one unit of the viewBox is one world unit, x as in the world and y = -z. Each element carries the id of
// the object it shows:
//     plots        rect  id "plot-<plot id>", class "plot open" or "plot closed", data-id the plot id
//     regions      path  id "region-<region id>", class "region unlocked" or "region locked": the outer
//                  edges of the region's plots in the map the main scene was built over
//     activities   circle id "activity-<tag>-<n>", class "activity", data-kind the spot's tag
//     farms, pens, barns, buildings, workers   circle id "<kind>-<n>", class the kind
//     the avatar   circle id "avatar", its path polyline id "avatar-path"
//     the guide    circle id "guide-target" and its route polyline id "guide-route"
// What is switched off (on a closed plot, a worker not hired) has the class "inactive" too.
// Every circle carries its world position as data-x and data-z, and data-object its scene object's name.
class SceneSnapshot {
  public:
    // Notes where the avatar stands now, for its path; the run calls it as it plays.
    void SampleAvatar();
    // The picture of the scene as it stands now.
    std::string Svg() const;

  private:
    std::vector<engine::Vector3> path_;
};

}  // namespace app
