#include "content/world/GuideMarkers.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/activities/farms/FarmBehaviour.h"
#include "game/activities/minigames/BarbellBehaviour.h"
#include "game/activities/minigames/CandyTreeBehaviour.h"
#include "game/activities/minigames/GymCenterBehaviour.h"
#include "game/activities/pens/AnimalFarmBehaviour.h"
#include "game/core/plots/GridBehaviour.h"
#include "game/world/buildings/BarnBuildingBehaviour.h"

namespace content {

namespace {

bool IsMarker(const engine::SceneObject& object) {
    return object.GetComponent<game::NavigationTutorialTarget>() ||
           object.GetComponent<game::NavigationTutorialSource>();
}

// Where a marker goes: on the plot's activity (the first object on the ground that is not a marker itself),
// so that the arrow stands over it; on a pen's own object, since a pen finds its markers on itself; at `at`
// on the ground when the plot carries nothing else.
engine::SceneObject& MarkerObject(engine::Transform& ground, engine::Vector3 at, const char* name) {
    for (int i = 0; i < ground.ChildCount(); ++i) {
        engine::SceneObject& activity = ground.GetChild(i)->Object();
        if (IsMarker(activity)) continue;
        if (auto* pen = activity.GetComponentInChildren<game::AnimalFarmBehaviour>(true))
            return pen->Object();
        return engine::SceneObject::Create(name, &activity.GetTransform());
    }
    engine::SceneObject& object = engine::SceneObject::Create(name, &ground);
    object.GetTransform().SetLocalPosition(at);
    return object;
}

// The first activity of that kind on the ground without a goal yet takes this one.
template <class Activity>
bool HandTo(engine::Transform& ground, game::NavigationTutorialTarget& goal) {
    auto* activity = ground.Object().GetComponentInChildren<Activity>(true);
    if (!activity || activity->NavigationTutorialTarget) return false;
    activity->NavigationTutorialTarget = &goal;
    return true;
}

game::GridBehaviour* PlotOf(engine::Transform& ground) {
    for (engine::Transform* t = &ground; t; t = t->Parent())
        if (auto* grid = t->Object().GetComponent<game::GridBehaviour>()) return grid;
    return nullptr;
}

}  // namespace

game::NavigationTutorialTarget& BuildGuideGoal(engine::Transform& ground, engine::Vector3 at,
                                               game::NavigationTutorialType type, int order,
                                               engine::Vector3 arrowOffset) {
    // A plot's own goal sits on the plot, where the guide looks for it to lead there over the plots.
    game::GridBehaviour* plot = type == game::NavigationTutorialType::Grid ? PlotOf(ground) : nullptr;
    engine::SceneObject& object = plot ? plot->Object() : MarkerObject(ground, at, "GuideGoal");
    auto& goal = object.AddComponent<game::NavigationTutorialTarget>();
    goal.NavigationTutorialType = type;
    goal.Order = order;
    goal.ArrowYOffset = arrowOffset;
    if (plot) {
        plot->NavigationTutorialTarget = &goal;
        return goal;
    }
    (void)(HandTo<game::BarbellBehaviour>(ground, goal) || HandTo<game::GymCenterBehaviour>(ground, goal) ||
           HandTo<game::CandyTreeBehaviour>(ground, goal) || HandTo<game::FarmBehaviour>(ground, goal) ||
           HandTo<game::BarnBuildingBehaviour>(ground, goal));
    return goal;
}

game::NavigationTutorialSource& BuildGuideSource(engine::Transform& ground, engine::Vector3 at,
                                                 game::TutorialSourceType type) {
    engine::SceneObject& object = MarkerObject(ground, at, "GuideSource");
    auto& source = object.AddComponent<game::NavigationTutorialSource>();
    source.TutorialSourceType = type;
    if (type == game::TutorialSourceType::FoodSource)
        if (auto* tree = ground.Object().GetComponentInChildren<game::CandyTreeBehaviour>(true);
            tree && !tree->NavigationFoodSource)
            tree->NavigationFoodSource = &source;
    return source;
}

}  // namespace content
