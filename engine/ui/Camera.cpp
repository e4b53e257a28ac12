/*
 * Keeps the list of enabled cameras and converts points between world, viewport and screen space.
 * Enabling appends a camera, and disabling or destroying removes it, so the list runs in order of
 * last enabling and Main returns the first tagged one in it. ScreenToWorldPoint undoes
 * WorldToScreenPoint with the same field of view and aspect; in both, z is the depth along the
 * camera's own z axis.
 */
#include "engine/ui/Camera.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Screen.h"

namespace engine {
namespace {
std::vector<Camera*>& EnabledCameras() {
    static ProcessLocal<std::vector<Camera*>> cameras;
    return *cameras;
}

void Forget(Camera* c) {
    auto& list = EnabledCameras();
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
}

// Keeps a point on the camera plane from dividing by zero; it lands far off screen instead.
float SafeDepth(float z) {
    constexpr float kMin = 1e-6f;
    if (std::fabs(z) >= kMin) return z;
    return z < 0.0f ? -kMin : kMin;
}
}  // namespace

Camera::~Camera() {
    Forget(this);
}

void Camera::OnEnable() {
    // Removing first keeps a camera enabled twice from being listed twice.
    Forget(this);
    EnabledCameras().push_back(this);
}

void Camera::OnDisable() {
    Forget(this);
}

Camera* Camera::Main() {
    for (Camera* c : EnabledCameras())
        if (c->Object().CompareTag(kMainCameraTag)) return c;
    return nullptr;
}

const std::vector<Camera*>& Camera::AllCameras() {
    return EnabledCameras();
}

void Camera::SetFieldOfView(float degrees) {
    // Written as a negated range test so that NaN is refused too; the old angle then stays.
    if (!(degrees > 0.0f && degrees < 180.0f)) {
        Log::Error("Camera field of view " + std::to_string(degrees) + " is not valid.");
        return;
    }
    fieldOfView_ = degrees;
}

int Camera::PixelWidth() const {
    return Screen::Width();
}
int Camera::PixelHeight() const {
    return Screen::Height();
}
float Camera::Aspect() const {
    return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Transform& t = GetTransform();
    Vector3 v = Quaternion::Inverse(t.Rotation()) * (world - t.Position());
    const float tanHalf = std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad);
    const float z = SafeDepth(v.z);
    const float ndcX = v.x / (z * tanHalf * Aspect());
    const float ndcY = v.y / (z * tanHalf);
    // At 90 degrees tanHalf is 1, so a point 5 up and 10 ahead has ndcY 0.5 and viewport y 0.75.
    // The depth is returned unadjusted, so a negative z still shows a point behind the camera.
    return {(ndcX + 1.0f) * 0.5f, (ndcY + 1.0f) * 0.5f, v.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 vp = WorldToViewportPoint(world);
    return {vp.x * static_cast<float>(PixelWidth()), vp.y * static_cast<float>(PixelHeight()), vp.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const float tanHalf = std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad);
    const float ndcX = screen.x / static_cast<float>(PixelWidth()) * 2.0f - 1.0f;
    const float ndcY = screen.y / static_cast<float>(PixelHeight()) * 2.0f - 1.0f;
    // Offsets grow with depth, so at z = 0 every pixel maps to the camera's position.
    Vector3 v{ndcX * screen.z * tanHalf * Aspect(), ndcY * screen.z * tanHalf, screen.z};
    const Transform& t = GetTransform();
    return t.Rotation() * v + t.Position();
}

}  // namespace engine
