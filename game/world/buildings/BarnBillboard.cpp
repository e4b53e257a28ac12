/*
 * Tilts the sign towards the camera on each update, working from the two positions and a camera
 * looked up once at start.
 */
#include "game/world/buildings/BarnBillboard.h"

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Camera.h"

namespace game {

void BarnBillboard::Start() {
    _cam = engine::Camera::Main();
}

void BarnBillboard::Update() {
    const engine::Camera* cam = _cam.Get();
    if (!cam) return;
    engine::Transform& t = GetTransform();
    const engine::Vector3 toCamera = cam->GetTransform().Position() - t.Position();
    // At zero distance there is no direction to look along, so the rotation stays.
    if (toCamera.SqrMagnitude() <= 0.0f) return;
    const engine::Vector3 e = engine::Quaternion::LookRotation(toCamera).EulerAngles();
    t.SetRotation(engine::Quaternion::Euler({-e.x, 0.0f, e.z}));
}

}  // namespace game
