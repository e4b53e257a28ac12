#pragma once

#include <functional>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Selectable.h"

namespace ZantraNavigation::detail {

// Popups and overlays scale in and out alike: on unscaled time, so a paused game still shows its screens.
inline constexpr float kOpeningDuration = 0.3f;
inline constexpr float kClosingDuration = 0.2f;
inline constexpr float kHiddenScale = 0.3f;

// From the hidden scale up to full size (out-back); `done` runs when the tween completes.
inline void ScaleIn(engine::Transform& t, std::function<void()> done) {
    t.SetLocalScale(engine::Vector3::One() * kHiddenScale);
    engine::Tweens::Scale(t, engine::Vector3::One(), kOpeningDuration)
        .SetEase(engine::Ease::OutBack)
        .SetUpdate(engine::UpdateType::Unscaled)
        .OnComplete(std::move(done));
}

// From the current scale down to the hidden scale (in-back); `done` runs when the tween completes.
inline void ScaleOut(engine::Transform& t, std::function<void()> done) {
    engine::Tweens::Scale(t, kHiddenScale, kClosingDuration)
        .SetEase(engine::Ease::InBack)
        .SetUpdate(engine::UpdateType::Unscaled)
        .OnComplete(std::move(done));
}

// Shows or hides a view's close button with its decorations, and wires or unwires its click.
template <class View>
void SetCloseButtonVisibility(View& view, engine::Button* button,
                              std::vector<engine::Ref<engine::SceneObject>>& elements, bool show,
                              void (View::*clicked)()) {
    if (!button) return;
    for (auto& element : elements)
        if (element) element->SetActive(show);
    button->Object().SetActive(show);
    if (show)
        button->OnClick().AddListener(&view, clicked);
    else
        button->OnClick().RemoveListener(&view, clicked);
}

}  // namespace ZantraNavigation::detail
