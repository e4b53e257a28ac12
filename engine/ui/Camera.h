#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {

// A perspective camera looking along its transform's forward (z) axis, projecting onto the screen
// (engine::Screen). The main camera is the first enabled camera, in the order they were enabled, whose
// object is tagged "MainCamera". Virtual cameras drive a camera by moving its transform.
class Camera : public Behaviour {
  public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    ~Camera() override;

    // The main camera, or null when no enabled camera is tagged "MainCamera".
    static Camera* Main();
    // Enabled cameras, in the order they were enabled.
    static const std::vector<Camera*>& AllCameras();

    // Vertical field of view in degrees.
    float FieldOfView() const { return fieldOfView_; }
    // Kept within (0, 180) degrees exclusive; other values are refused and logged.
    void SetFieldOfView(float degrees);
    float NearClipPlane() const { return nearClip_; }
    void SetNearClipPlane(float v) { nearClip_ = v; }
    float FarClipPlane() const { return farClip_; }
    void SetFarClipPlane(float v) { farClip_ = v; }
    // Screen width over height.
    float Aspect() const;
    int PixelWidth() const;
    int PixelHeight() const;

    // Screen pixels (origin lower left) and, as z, the distance in front of the camera along its forward
    // axis. Points behind the camera get a negative z (their x and y are mirrored, as a projection gives).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // x and y in [0, 1] across the screen, z as above.
    Vector3 WorldToViewportPoint(Vector3 world) const;
    // The world point at the screen pixel (x, y) and the distance z in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    float fieldOfView_ = 60.0f;
    float nearClip_ = 0.3f;
    float farClip_ = 1000.0f;
};

}  // namespace engine
