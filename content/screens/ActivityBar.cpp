/*
 * Builds the activity bar as a small tree of objects under the in-game panel and hands its parts
 * to the bar component, which is in turn handed to the panel. Positions of the parts are relative
 * to the middle of the bar. The tree starts out inactive, and the exit button gets no listener
 * here.
 */
#include "content/screens/ActivityBar.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/screens/hud/InGamePanel.h"
#include "game/screens/hud/MiniGameBar.h"

namespace content {

namespace {

// Within the in-game panel, whose middle is the screen's middle (1080 x 1920): below the rage countdown
// and clear of where a thumb rests, so that the taps that pace an activity never land on the bar.
constexpr engine::Vector2 kBarAt{0.0f, 560.0f};
constexpr engine::Vector2 kBarSize{900.0f, 120.0f};
constexpr engine::Vector2 kExitSize{140.0f, 120.0f};

// The transform is created as a RectTransform, which is what makes the static cast below valid.
engine::SceneObject& AddRect(const std::string& name, engine::Transform& parent, engine::Vector2 at,
                             engine::Vector2 size) {
    engine::SceneObject& object = engine::SceneObject::CreateWith<engine::RectTransform>(name, &parent);
    auto& rect = static_cast<engine::RectTransform&>(object.GetTransform());
    rect.SetAnchoredPosition(at);
    rect.SetSizeDelta(size);
    return object;
}

// Labels let touches through, so they cannot take a tap meant for what lies beneath.
engine::Text& AddLabel(const std::string& name, engine::Transform& parent, engine::Vector2 at) {
    engine::Text& text = AddRect(name, parent, at, {300.0f, 60.0f}).AddComponent<engine::Text>();
    text.SetRaycastTarget(false);
    return text;
}

}  // namespace

game::MiniGameBar& AddActivityBar(game::InGamePanel& panel) {
    engine::SceneObject& root = AddRect("MiniGameBar", panel.GetTransform(), kBarAt, kBarSize);
    auto& bar = root.AddComponent<game::MiniGameBar>();
    engine::Transform& at = root.GetTransform();
    AddRect("Frame", at, {}, kBarSize).AddComponent<engine::Image>().SetRaycastTarget(false);
    // The fill spans -420 to 280 across the bar, which leaves 30 units before the exit button
    // begins at 310. It starts empty.
    engine::Image& fill = AddRect("Fill", at, {-70.0f, 0.0f}, {700.0f, 80.0f}).AddComponent<engine::Image>();
    fill.SetRaycastTarget(false);
    fill.SetFillAmount(0.0f);
    bar._fillBar = &fill;
    bar._text = &AddLabel("Count", at, {-70.0f, 0.0f});
    bar._description = &AddLabel("Description", at, {-70.0f, -100.0f});
    // The x works out as (900 - 140) / 2 = 380, so the button reaches from 310 to 450 and ends
    // flush with the bar's right edge.
    engine::SceneObject& exit =
        AddRect("ExitButton", at, {(kBarSize.x - kExitSize.x) * 0.5f, 0.0f}, kExitSize);
    exit.AddComponent<engine::Image>();
    bar._exit = &exit.AddComponent<engine::Button>();
    root.SetActive(false);
    panel._gameBar = &bar;
    return bar;
}

}  // namespace content
