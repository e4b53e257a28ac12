/*
 * Forwards a component's transform and name to its owner, dispatches named messages, and turns
 * changes of the enabled flag into engine callbacks.
 */
#include "engine/core/Component.h"

#include "engine/core/SceneObject.h"
#include "engine/core/detail/EngineCore.h"

namespace engine {

Transform& Component::GetTransform() const {
    return owner_->GetTransform();
}
const std::string& Component::Name() const {
    return owner_->Name();
}

bool Component::ReceiveMessage(const AnimationEvent& e) {
    auto it = handlers_.find(e.FunctionName);
    if (it == handlers_.end()) return false;
    // Runs a copy, so a handler that replaces its own entry does not destroy the function being
    // executed.
    auto handler = it->second;
    handler(e);
    return true;
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    auto& core = EngineCore::Get();
    if (enabled) {
        SceneObject& o = Object();
        // If one of these tests fails, only the flag is stored.
        if (IsAwake() && o.ActiveInHierarchy() && !o.IsPendingDestroy() && !IsPendingDestroy() &&
            !core.WakingSuspended() && !enabledCalled_)
            core.Enable(*this);
    } else if (enabledCalled_) {
        core.Disable(*this);
    }
}

bool Behaviour::IsActiveAndEnabled() const {
    return enabled_ && Object().ActiveInHierarchy();
}

}  // namespace engine
