#pragma once

#include "engine/math/Vector3.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace content {

// A walking pad: its belt runs along the pad's right axis (+x unturned), so the avatar runs against it
// facing -x, into the console at the pad's front end. The trigger is tagged "WalkingPad"; a blocker rises
// while the avatar rides the scooter.
engine::SceneObject& BuildWalkingPad(engine::Transform& parent, engine::Vector3 localPosition);

// A boxing bag: a trigger tagged "Boxing" around a standing bag, a dynamic body on a capsule, both under
// one parent.
engine::SceneObject& BuildBoxingBag(engine::Transform& parent, engine::Vector3 localPosition);

}  // namespace content
