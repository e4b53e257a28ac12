#pragma once

#include "engine/math/Vector3.h"
#include "game/screens/guidance/NavigationTutorialSource.h"
#include "game/screens/guidance/NavigationTutorialTarget.h"

namespace engine {
class Transform;
}

namespace content {

// A goal of the guided start on a plot. A Grid goal is the plot's own, on the plot's object (opening the
// plot completes it). Any other stands on the plot's activity (the first object on the ground; a pen
// carries it on its own object), or at `at` on a plot without one, and goes to that activity, which
// completes it: the barbell, a gym machine, the candy tree, a crop farm, the barn or a pen; the storage and
// energy cards complete theirs while they are the guide's goal. A plot holds one goal. The arrow stands
// over it raised by `arrowOffset`.
game::NavigationTutorialTarget& BuildGuideGoal(engine::Transform& ground, engine::Vector3 at,
                                               game::NavigationTutorialType type, int order,
                                               engine::Vector3 arrowOffset = {});

// A spot where energy or calories are earned, for the guide to lead to, placed as a goal is. A food source
// goes to the candy tree or pen on the ground, which keeps its empty flag.
game::NavigationTutorialSource& BuildGuideSource(engine::Transform& ground, engine::Vector3 at,
                                                 game::TutorialSourceType type);

}  // namespace content
