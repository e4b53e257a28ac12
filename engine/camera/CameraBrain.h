#pragma once

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {

// A switch from one live virtual camera to another. The main camera cuts to the new pose at once; the
// blend is only reported, for its duration, to whoever waits for it.
struct CameraBlend {
    Ref<VirtualCamera> From;  // null for the first camera
    Ref<VirtualCamera> To;    // null when the last camera went off
    float Duration = 0.0f;
    float Elapsed = 0.0f;
};

// Sits on the main camera and puts it where the live virtual camera is, every late frame. A change of the
// live camera raises CameraActivated (new, previous) and starts a blend of DefaultBlend seconds (scaled
// time); the first camera ever, or none, starts no blend. With no live camera the main camera stays.
class CameraBrain : public Behaviour {
  public:
    float DefaultBlend = 2.0f;

    // The live virtual camera as of the last late frame.
    VirtualCamera* ActiveVirtualCamera() const { return active_.Get(); }
    bool IsBlending() const { return blend_.Duration > 0.0f && blend_.Elapsed < blend_.Duration; }
    const CameraBlend& ActiveBlend() const { return blend_; }
    Event<VirtualCamera*, VirtualCamera*>& CameraActivated() { return cameraActivated_; }

    void LateUpdate() override;

  private:
    Ref<VirtualCamera> active_;
    CameraBlend blend_;
    Event<VirtualCamera*, VirtualCamera*> cameraActivated_;
};

}  // namespace engine
