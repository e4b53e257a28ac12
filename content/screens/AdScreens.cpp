/*
 * Builds two groups of advert screens under one canvas, popups and overlays, each with a root
 * object that carries its manager. A shared helper creates each view inactive and registers it
 * with its manager, after which the view's texts, images and buttons are attached and bound. The
 * caller gets pointers to the two managers, through which the views are reached.
 */
#include "content/screens/AdScreens.h"

#include <string>

#include "ads/ui/AdsNotReadyOverlay.h"
#include "ads/ui/ConsentOverlay.h"
#include "ads/ui/IDFAAuthorizationOverlay.h"
#include "ads/ui/LoadingOverlay.h"
#include "ads/ui/NoInternetOverlay.h"
#include "ads/ui/UpdateRequiredPopup.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "foundation/navigation/OverlayManager.h"
#include "foundation/navigation/PopupManager.h"

namespace content {

namespace {

// The type string serves as object name, content type and the key of the definition in the
// manager, so one spelling covers all three. The object is switched off before the view is added,
// and nothing here switches it on again, so a screen does not show while its parts are still being
// attached.
template <class View>
View& AddView(ZantraNavigation::ContentManagerBase& manager, engine::Transform& parent,
              const std::string& type) {
    engine::SceneObject& object = engine::SceneObject::CreateWith<engine::RectTransform>(type, &parent);
    object.SetActive(false);
    View& view = object.AddComponent<View>();
    view.SetContentType(type);
    manager.AddDefinition(type, &view);
    return view;
}

// Returns the button so that the caller can bind its click at once. It has no graphic, size or
// position of its own here.
engine::Button& AddButton(const std::string& name, engine::Transform& parent) {
    return engine::SceneObject::CreateWith<engine::RectTransform>(name, &parent)
        .AddComponent<engine::Button>();
}

// Puts one component of the given type on a new child object, and returns it for the view's
// setters.
template <class T>
T& AddElement(const std::string& name, engine::Transform& parent) {
    return engine::SceneObject::CreateWith<engine::RectTransform>(name, &parent).AddComponent<T>();
}

}  // namespace

AdScreens BuildAdScreens(engine::Transform& canvas) {
    using namespace ZantraAds;
    AdScreens screens;
    engine::SceneObject& popupRoot =
        engine::SceneObject::CreateWith<engine::RectTransform>("Popups", &canvas);
    screens.Popups = &popupRoot.AddComponent<ZantraNavigation::PopupManager>();
    // The helper returns the concrete view type, which the setters and the click handler below
    // need.
    auto& update =
        AddView<UpdateRequiredPopup>(*screens.Popups, popupRoot.GetTransform(), "UpdateRequiredPopup");
    engine::Button& ok = AddButton("OkButton", update.GetTransform());
    // The view is told of its button, and the click is bound separately: setting the button is not
    // relied on to bind it.
    update.SetOkButton(&ok);
    ok.OnClick().AddListener(&update, &UpdateRequiredPopup::OnOkButtonClicked);

    engine::SceneObject& overlayRoot =
        engine::SceneObject::CreateWith<engine::RectTransform>("Overlays", &canvas);
    engine::Transform& root = overlayRoot.GetTransform();
    screens.Overlays = &overlayRoot.AddComponent<ZantraNavigation::OverlayManager>();
    // These three views are registered without child elements or handlers.
    AddView<LoadingOverlay>(*screens.Overlays, root, "LoadingOverlay");
    AddView<NoInternetOverlay>(*screens.Overlays, root, "NoInternetOverlay");
    AddView<AdsNotReadyOverlay>(*screens.Overlays, root, "AdsNotReadyOverlay");

    auto& prePrompt = AddView<IDFAAuthorizationOverlay>(*screens.Overlays, root, "IDFAAuthorizationOverlay");
    engine::Transform& prompt = prePrompt.GetTransform();
    prePrompt.SetHeaderText(&AddElement<engine::Text>("Header", prompt));
    prePrompt.SetDescriptionText(&AddElement<engine::Text>("Description", prompt));
    prePrompt.SetGlowImage(&AddElement<engine::Image>("Glow", prompt));
    // Allow and Later are bound to the view but not handed to it, unlike the OK button of the
    // update popup.
    AddButton("Allow", prompt).OnClick().AddListener(&prePrompt, &IDFAAuthorizationOverlay::AllowClicked);
    AddButton("Later", prompt).OnClick().AddListener(&prePrompt, &IDFAAuthorizationOverlay::LaterClicked);

    auto& consent = AddView<ConsentOverlay>(*screens.Overlays, root, "ConsentOverlay");
    consent.SetLinkText(&AddElement<engine::Text>("LinkText", consent.GetTransform()));
    AddButton("OkButton", consent.GetTransform())
        .OnClick()
        .AddListener(&consent, &ConsentOverlay::OnOkButtonClicked);
    return screens;
}

}  // namespace content
