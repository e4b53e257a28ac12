#pragma once

#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

namespace content {

struct World;

// The journey's end on its plot, the pier: the finish spot, which offers the finish popup once
// `requiredGridId` is open (its blocker keeps the avatar out while the finish map is off); the ship with
// its wake at the pier and its route out to sea; the journey-end controller; the end zone's camera
// triggers; and the crowd, with a bodyguard who runs to the pier once `endBridgeGridId` opens.
void BuildFinish(engine::Transform& ground, engine::Vector3 at, int requiredGridId, int endBridgeGridId);

// Binds the world's journey end to its avatar, its plot manager and its game controller, once they exist.
void ConnectFinish(World& world);

}  // namespace content
