/*
 * Keeps one dimming layer behind the screen in front, driven by the events of the overlay and
 * popup managers. An overlay takes precedence: while one is shown, an opening popup changes the
 * image and the lifted objects but leaves the layer where it is. The handlers read the managers'
 * active views, which ContentManagerBase changes only after raising Opening and clears before
 * raising Closed, so an opening screen's type must come from the event's argument.
 */
#include "foundation/navigation/BlackenManager.h"

#include <algorithm>
#include <cctype>

#include "engine/core/SceneObject.h"
#include "foundation/navigation/Nav.h"
#include "foundation/navigation/OverlayManager.h"
#include "foundation/navigation/PopupManager.h"

namespace ZantraNavigation {

namespace {
// An empty string is blank too, since all_of holds for an empty range. The unsigned char parameter
// keeps negative values away from isspace, where they would be undefined behaviour.
bool IsBlank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}
bool Holds(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}
std::string ShownType(const ContentManagerBase* manager) {
    const ContentBase* view = manager ? manager->ActiveView() : nullptr;
    return view ? view->ContentType() : std::string();
}
}  // namespace

void BlackenManager::Awake() {
    for (auto& info : nonBlockedObjects_)
        if (info.Object) info.OriginalParent = engine::Ref<engine::Transform>(info.Object->Parent());
    // Read before the handlers are subscribed, because PopupOnOpening overwrites the image's
    // alpha.
    if (backgroundObjectImage_) initialAlphaValue_ = backgroundObjectImage_->GetColor().a;

    overlays_ = engine::Ref<OverlayManager>(Nav::Overlay());
    popups_ = engine::Ref<PopupManager>(Nav::Popup());
    if (OverlayManager* overlays = overlays_.Get()) {
        overlays->Opening.Subscribe(this, &BlackenManager::OverlayOnOpening);
        overlays->Closed.Subscribe(this, &BlackenManager::OverlayOnClosed);
    }
    if (PopupManager* popups = popups_.Get()) {
        popups->Opening.Subscribe(this, &BlackenManager::PopupOnOpening);
        popups->Closed.Subscribe(this, &BlackenManager::PopupOnClosed);
        popups->AllPopupsClosed.Subscribe(this, &BlackenManager::PopupOnAllPopupsClosed);
    }
}

void BlackenManager::OnDestroy() {
    if (OverlayManager* overlays = overlays_.Get()) {
        overlays->Opening.Unsubscribe(this, &BlackenManager::OverlayOnOpening);
        overlays->Closed.Unsubscribe(this, &BlackenManager::OverlayOnClosed);
    }
    if (PopupManager* popups = popups_.Get()) {
        popups->Opening.Unsubscribe(this, &BlackenManager::PopupOnOpening);
        popups->Closed.Unsubscribe(this, &BlackenManager::PopupOnClosed);
        popups->AllPopupsClosed.Unsubscribe(this, &BlackenManager::PopupOnAllPopupsClosed);
    }
}

bool BlackenManager::OverlayShown() const {
    return overlays_ && overlays_->ActiveView();
}
bool BlackenManager::PopupShown() const {
    return popups_ && popups_->ActiveView();
}

void BlackenManager::ShowBehind(engine::Transform& root) {
    engine::Transform* layer = backgroundObject_.Get();
    if (!layer) return;
    if (!layer->Object().ActiveSelf()) layer->Object().SetActive(true);
    layer->SetParent(&root);
    // Sibling order counts within a parent, so this must follow SetParent; the root's other
    // children then come after the layer.
    layer->SetAsFirstSibling();
}

void BlackenManager::Hide() {
    if (engine::Transform* layer = backgroundObject_.Get()) layer->Object().SetActive(false);
}

void BlackenManager::OverlayOnOpening(const std::string& contentType) {
    if (engine::Transform* layer = backgroundObject_.Get())
        if (!layer->Object().ActiveSelf()) layer->Object().SetActive(true);
    HandleElementElevation(ViewState{"", contentType});
    if (engine::Transform* root = overlayRoot_.Get()) ShowBehind(*root);
}

void BlackenManager::PopupOnOpening(const std::string& contentType) {
    float alpha = initialAlphaValue_;
    const PopupManager* popups = popups_.Get();
    // The transparent list wins over the table: a type in both gets 0, one with only a table entry
    // of 0.8 gets 0.8, and one in neither gets the initial alpha, not what the previous popup
    // left.
    if (popups && Holds(popups->PopupsWithTransparentBackground(), contentType))
        alpha = 0.0f;
    else if (popupAlphaOverrides_.ContainsKey(contentType))
        alpha = popupAlphaOverrides_[contentType].Alpha;
    SetBackgroundImageAlpha(alpha);
    if (engine::RawImage* image = backgroundObjectImage_.Get())
        image->SetRaycastTarget(!(popups && Holds(popups->PopupsWithNoRaycastingBackground(), contentType)));
    HandleElementElevation(ViewState{contentType, ""});
    // The layer stays behind the overlay. OverlayOnClosed later moves it to the popup root without
    // setting the alpha, which is why the image is updated before this return.
    if (OverlayShown()) return;
    if (engine::Transform* root = popupRoot_.Get()) ShowBehind(*root);
}

void BlackenManager::OverlayOnClosed(const std::string& /*contentType*/) {
    // Runs before Hide, so that objects lifted for the closed overlay are not left under an
    // inactive layer.
    HandleElementElevation(ViewState{});
    if (!PopupShown()) {
        Hide();
        return;
    }
    if (engine::Transform* root = popupRoot_.Get()) ShowBehind(*root);
}

// Leaves the layer up; hiding it waits for PopupOnAllPopupsClosed.
void BlackenManager::PopupOnClosed(const std::string& /*contentType*/) {
    HandleElementElevation(ViewState{});
}

void BlackenManager::PopupOnAllPopupsClosed() {
    if (!OverlayShown()) Hide();
}

void BlackenManager::SetBackgroundImageAlpha(float alpha) {
    engine::RawImage* image = backgroundObjectImage_.Get();
    if (!image) return;
    engine::Color c = image->GetColor();
    c.a = alpha;
    image->SetColor(c);
}

// A blank field in the state means that the manager's active view decides. Only the front screen
// counts: with popup A shown and overlay B opening, an object listing just A returns to its
// parent, and it is lifted again when B closes and the overlay type becomes blank.
void BlackenManager::HandleElementElevation(const ViewState& state) {
    const std::string overlay = IsBlank(state.Overlay) ? ShownType(overlays_.Get()) : state.Overlay;
    const std::string popup = IsBlank(state.Popup) ? ShownType(popups_.Get()) : state.Popup;
    engine::Transform* layer = backgroundObject_.Get();
    for (auto& info : nonBlockedObjects_) {
        engine::Transform* object = info.Object.Get();
        if (!object) continue;
        const bool lifted =
            (IsBlank(overlay) && Holds(info.ContentTypes, popup)) || Holds(info.ContentTypes, overlay);
        if (lifted) {
            if (layer) object->SetParent(layer, true);
        } else if (engine::Transform* parent = info.OriginalParent.Get()) {
            object->SetParent(parent, true);
            // Applied on each call, so of two unlifted objects with the same parent, the later one
            // in the list ends up first.
            object->SetAsFirstSibling();
        }
    }
}

}  // namespace ZantraNavigation
