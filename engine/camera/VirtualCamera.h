#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace engine {

// A camera placement that can drive the main camera (through its CameraBrain). It sits where its object
// is, or, with a follow target, at the target's position plus FollowOffset (world axes); with a look-at
// target it turns to face it (world up). It places itself every late frame while it is enabled.
//
// Of the virtual cameras that are enabled and active in the hierarchy, the one with the highest priority
// is live; among equal priorities the one enabled most recently.
class VirtualCamera : public Behaviour {
  public:
    static constexpr int kDefaultPriority = 10;

    ~VirtualCamera() override;

    int Priority() const { return priority_; }
    void SetPriority(int priority) { priority_ = priority; }
    Transform* Follow() const { return follow_.Get(); }
    void SetFollow(Transform* target) { follow_ = target; }
    Transform* LookAt() const { return lookAt_.Get(); }
    void SetLookAt(Transform* target) { lookAt_ = target; }
    Vector3 FollowOffset{0.0f, 0.0f, -10.0f};

    // Moves the camera's object by its targets now.
    void UpdatePose();
    // Whether it is the live camera.
    bool IsLive() const { return Live() == this; }

    // The live camera, or null when none is enabled.
    static VirtualCamera* Live();
    // The enabled virtual cameras, in the order they were enabled.
    static const std::vector<VirtualCamera*>& EnabledCameras();

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override { UpdatePose(); }

  private:
    int priority_ = kDefaultPriority;
    Ref<Transform> follow_;
    Ref<Transform> lookAt_;
};

}  // namespace engine
