/*
 * Each late frame, notes a switch of the live camera or ages the current blend, then copies the
 * live camera's pose to its own object.
 */
#include "engine/camera/CameraBrain.h"

#include "engine/core/Time.h"

namespace engine {

void CameraBrain::LateUpdate() {
    VirtualCamera* live = VirtualCamera::Live();
    VirtualCamera* previous = active_.Get();
    if (live != previous) {
        const bool blends = previous != nullptr && live != nullptr;
        blend_ = CameraBlend{previous, live, blends ? DefaultBlend : 0.0f, 0.0f};
        active_ = live;
        cameraActivated_.Raise(live, previous);
    } else {
        blend_.Elapsed += Time::DeltaTime();
    }
    if (VirtualCamera* cam = active_.Get()) {
        // Refreshes the pose here, so the copy does not depend on whether the camera's own
        // LateUpdate has run yet.
        cam->UpdatePose();
        const Transform& from = cam->GetTransform();
        GetTransform().SetPositionAndRotation(from.Position(), from.Rotation());
    }
}

}  // namespace engine
