#include "game/activities/farms/FarmTool.h"

#include "engine/core/SceneObject.h"
#include "game/activities/farms/SeedPoint.h"

namespace game {

void FarmTool::OnTriggerEnter(engine::Collider& other) {
    // The points' colliders may sit on the point itself or on a child of it.
    if (SeedPoint* point = other.Object().GetComponentInParent<SeedPoint>(true)) EnterSeedPoint(*point);
}

}  // namespace game
