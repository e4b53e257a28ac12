#include "content/screens/MapScreens.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "game/activities/map/MapElement.h"
#include "game/activities/map/RegionMapContainer.h"
#include "game/screens/hud/InGamePanel.h"

namespace content {

namespace {

constexpr engine::Vector2 kCardSize{700.0f, 900.0f};
constexpr engine::Vector2 kPictureSize{600.0f, 600.0f};
constexpr float kCardSpacing = 40.0f;

engine::RectTransform& Rect(engine::SceneObject& object) {
    return static_cast<engine::RectTransform&>(object.GetTransform());
}

// A child rectangle of the given size, centred on its parent unless placed otherwise.
engine::SceneObject& Child(const std::string& name, engine::SceneObject& parent, engine::Vector2 size = {},
                           engine::Vector2 at = {}) {
    engine::SceneObject& o =
        engine::SceneObject::CreateWith<engine::RectTransform>(name, &parent.GetTransform());
    Rect(o).SetSizeDelta(size);
    Rect(o).SetAnchoredPosition(at);
    return o;
}

engine::SceneObject& FullScreen(const std::string& name, engine::SceneObject& parent) {
    engine::SceneObject& o = Child(name, parent);
    Rect(o).SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    return o;
}

void BuildCard(engine::SceneObject& root) {
    Rect(root).SetSizeDelta(kCardSize);
    auto& layout = root.AddComponent<engine::LayoutElement>();
    layout.SetPreferredWidth(kCardSize.x);
    layout.SetPreferredHeight(kCardSize.y);
    auto& card = root.AddComponent<game::RegionMapContainer>();
    card._backgroundImage = &root.AddComponent<engine::Image>();
    card._colors = {engine::Color(0.98f, 0.91f, 0.76f), engine::Color(0.85f, 0.93f, 0.98f)};
    card._headerText = &Child("Header", root, {600.0f, 100.0f}, {0.0f, 380.0f}).AddComponent<engine::Text>();

    engine::SceneObject& frame = Child("Picture", root, kPictureSize, {0.0f, 30.0f});
    engine::SceneObject& picture = Child("MapImage", frame, kPictureSize);
    card._mapImage = &picture.AddComponent<engine::Image>();
    // Counted from the picture's lower left corner, where the region's own corner is.
    engine::SceneObject& marker = Child("PlayerTarget", picture, {60.0f, 60.0f});
    Rect(marker).SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    marker.AddComponent<engine::Image>();
    card._playerTarget = &Rect(marker);
    card._arrow = &Rect(Child("Arrow", marker, {40.0f, 40.0f}, {0.0f, 60.0f}));

    card._itemsImage = &Child("Items", root, {600.0f, 120.0f}, {0.0f, -360.0f}).AddComponent<engine::Image>();
    engine::SceneObject& locked = FullScreen("Locked", root);
    Child("Lock", locked, {160.0f, 160.0f}).AddComponent<engine::Image>();
    card._lockScreenParent = &locked;
    card._unlockScreenParent = &FullScreen("Unlocked", root);
}

}  // namespace

void BindMapElement(game::InGamePanel& panel) {
    engine::SceneObject& overlay = FullScreen("MapElement", panel.Object());
    auto& map = overlay.AddComponent<game::MapElement>();

    engine::SceneObject& button = Child("MapButton", overlay, {160.0f, 160.0f}, {-120.0f, -360.0f});
    Rect(button).SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    button.AddComponent<engine::Image>();
    map._mapButton = &button.AddComponent<engine::Button>();
    engine::SceneObject& mark = Child("RedMark", button, {40.0f, 40.0f}, {60.0f, 60.0f});
    map._redMark = &mark.AddComponent<engine::Image>();
    map._redMark->SetColor(engine::Color::Red());
    // Shown by the map until the player has opened it once.
    mark.SetActive(false);

    engine::SceneObject& window = FullScreen("MapWindow", overlay);
    window.SetActive(false);
    window.AddComponent<engine::Image>().SetColor(engine::Color(0.0f, 0.0f, 0.0f, 0.6f));
    map._mapTarget = &window;
    engine::SceneObject& close = Child("CloseButton", window, {120.0f, 120.0f}, {-100.0f, -260.0f});
    Rect(close).SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    close.AddComponent<engine::Image>();
    map._closeButton = &close.AddComponent<engine::Button>();

    engine::SceneObject& strip = Child("ScrollView", window, {1080.0f, kCardSize.y + 60.0f});
    auto& scroll = strip.AddComponent<engine::ScrollRect>();
    scroll.SetVertical(false);
    engine::SceneObject& viewport = FullScreen("Viewport", strip);
    scroll.SetViewport(&Rect(viewport));
    // The content's left edge is the anchored position the map scrolls.
    engine::SceneObject& content = Child("Content", viewport, {0.0f, kCardSize.y});
    Rect(content).SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    Rect(content).SetPivot({0.0f, 0.5f});
    auto& row = content.AddComponent<engine::HorizontalLayoutGroup>();
    row.SetSpacing(kCardSpacing);
    row.SetPadding({kCardSpacing, kCardSpacing, 0.0f, 0.0f});
    row.SetChildAlignment(engine::TextAnchor::MiddleLeft);
    row.SetChildForceExpandWidth(false);
    row.SetChildForceExpandHeight(false);
    content.AddComponent<engine::ContentSizeFitter>().SetHorizontalFit(
        engine::ContentSizeFitter::FitMode::PreferredSize);
    scroll.SetContent(&Rect(content));
    map._scrollRect = &scroll;
    map._containerParent = &content;
    map._regionMapContainer =
        engine::Template::WithRoot<engine::RectTransform>("RegionMapContainer", BuildCard);

    panel._mapElement = &map;
}

}  // namespace content
