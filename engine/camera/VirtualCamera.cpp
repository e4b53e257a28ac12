#include "engine/camera/VirtualCamera.h"

#include <algorithm>

#include "engine/core/ProcessState.h"
#include "engine/math/Quaternion.h"

namespace engine {
namespace {
// In enable order: the last one is the most recently enabled.
std::vector<VirtualCamera*>& Registry() {
    static ProcessLocal<std::vector<VirtualCamera*>> cameras;
    return *cameras;
}

void Forget(VirtualCamera* c) {
    std::erase(Registry(), c);
}
}  // namespace

VirtualCamera::~VirtualCamera() {
    Forget(this);
}

void VirtualCamera::OnEnable() {
    Forget(this);
    Registry().push_back(this);
}

void VirtualCamera::OnDisable() {
    Forget(this);
}

const std::vector<VirtualCamera*>& VirtualCamera::EnabledCameras() {
    return Registry();
}

VirtualCamera* VirtualCamera::Live() {
    VirtualCamera* live = nullptr;
    // Later entries were enabled later, so ">=" lets the most recent of equal priorities win.
    for (VirtualCamera* c : Registry())
        if (!live || c->priority_ >= live->priority_) live = c;
    return live;
}

void VirtualCamera::UpdatePose() {
    Transform& t = GetTransform();
    if (Transform* f = follow_.Get()) t.SetPosition(f->Position() + FollowOffset);
    if (Transform* l = lookAt_.Get()) t.LookAt(l->Position());
}

}  // namespace engine
