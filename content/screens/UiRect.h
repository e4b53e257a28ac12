#pragma once

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace content {

// A screen object under `parent`, its rectangle placed at `at` (from its anchors) with the given size.
inline engine::SceneObject& AddUiRect(const std::string& name, engine::Transform& parent,
                                      engine::Vector2 at = {}, engine::Vector2 size = {100.0f, 100.0f}) {
    engine::SceneObject& object = engine::SceneObject::CreateWith<engine::RectTransform>(name, &parent);
    auto& rect = static_cast<engine::RectTransform&>(object.GetTransform());
    rect.SetAnchoredPosition(at);
    rect.SetSizeDelta(size);
    return object;
}

}  // namespace content
