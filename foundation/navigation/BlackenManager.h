#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "foundation/collections/SerializableDictionary.h"
#include "foundation/navigation/ViewState.h"

namespace ZantraNavigation {

class PopupManager;
class OverlayManager;

// A popup's dimming strength.
struct ContentAlphaContainer {
    float Alpha = 0.0f;
    bool operator==(const ContentAlphaContainer&) const = default;
};
using ContentAlphaDictionary =
    ZantraUtils::SerializableDictionary::SerializableDictionary<std::string, ContentAlphaContainer>;

// An interface object lifted above the dimming layer while one of its screens is shown.
struct NonBlockedObjectInfo {
    engine::Ref<engine::Transform> Object;
    // Recorded when the dimming layer wakes.
    engine::Ref<engine::Transform> OriginalParent;
    std::vector<std::string> ContentTypes;
};

// The dimming layer: one full-screen image placed behind the shown popup or overlay, so that the panel
// below looks darkened and takes no touches. Its alpha comes from the popups only (transparent list, then
// the alpha table, then the image's alpha when it woke); overlays keep whatever the last popup set. It acts
// on the popup and overlay managers' events alone and needs both in the scene when it wakes.
class BlackenManager : public engine::Behaviour {
  public:
    // Scene data.
    void SetPopupRoot(engine::Transform* root) { popupRoot_ = engine::Ref<engine::Transform>(root); }
    void SetOverlayRoot(engine::Transform* root) { overlayRoot_ = engine::Ref<engine::Transform>(root); }
    void SetBackgroundObject(engine::Transform* object) {
        backgroundObject_ = engine::Ref<engine::Transform>(object);
    }
    void SetBackgroundObjectImage(engine::RawImage* image) {
        backgroundObjectImage_ = engine::Ref<engine::RawImage>(image);
    }
    ContentAlphaDictionary& PopupAlphaOverrides() { return popupAlphaOverrides_; }
    std::vector<NonBlockedObjectInfo>& NonBlockedObjects() { return nonBlockedObjects_; }

    float InitialAlphaValue() const { return initialAlphaValue_; }

    void Awake() override;
    void OnDestroy() override;

    void OverlayOnOpening(const std::string& contentType);
    void OverlayOnClosed(const std::string& contentType);
    void PopupOnOpening(const std::string& contentType);
    void PopupOnClosed(const std::string& contentType);
    void PopupOnAllPopupsClosed();

    // Lifts the non-blocked objects of the screens shown (or being opened) above the layer and returns the
    // others to their parents, as those parents' first children.
    void HandleElementElevation(const ViewState& state);
    void SetBackgroundImageAlpha(float alpha);

  private:
    void ShowBehind(engine::Transform& root);
    void Hide();
    bool OverlayShown() const;
    bool PopupShown() const;

    engine::Ref<engine::Transform> popupRoot_;
    engine::Ref<engine::Transform> overlayRoot_;
    engine::Ref<engine::Transform> backgroundObject_;
    engine::Ref<engine::RawImage> backgroundObjectImage_;
    ContentAlphaDictionary popupAlphaOverrides_;
    std::vector<NonBlockedObjectInfo> nonBlockedObjects_;
    float initialAlphaValue_ = 0.0f;
    // The managers subscribed to, so that the handlers come off the same ones.
    engine::Ref<PopupManager> popups_;
    engine::Ref<OverlayManager> overlays_;
};

}  // namespace ZantraNavigation
