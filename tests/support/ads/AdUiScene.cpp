/*
 * Builds the advert interface scene in code and records what its managers show. LoadAdUiScene
 * registers a builder and loads the scene, and the builder fills one shared AdUiScene with
 * pointers to the objects it creates. The views are registered with their managers, the buttons
 * are bound to the views' handlers, and the navigation component is given both managers at the
 * end. AdUiTrace is attached to a built scene, since it subscribes to those managers.
 */
#include "tests/support/ads/AdUiScene.h"

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace testsupport::ads {

using namespace ZantraNavigation;

namespace {

// There is one instance for the whole process, so loading again refills the object that earlier
// references point to.
AdUiScene& Current() {
    static AdUiScene scene;
    return scene;
}

template <class View>
View& AddView(ContentManagerBase& manager, engine::Transform& parent, const std::string& type) {
    // The type string is the object's name, the view's content type and the key in the manager, so
    // the three cannot drift apart. The object is made inactive before the view is added, so the
    // view does not start out shown.
    engine::SceneObject& o = engine::SceneObject::Create(type, &parent);
    o.SetActive(false);
    View& view = o.AddComponent<View>();
    view.SetContentType(type);
    manager.AddDefinition(type, &view);
    return view;
}

engine::Button& AddButton(const std::string& name, engine::Transform& parent) {
    return engine::SceneObject::Create(name, &parent).AddComponent<engine::Button>();
}

void Build(AdUiScene& s, const std::function<void(AdUiScene&)>& configure) {
    // Clears the pointers left from an earlier load before new ones are filled in.
    s = AdUiScene{};
    engine::SceneObject& ui = engine::SceneObject::Create("UI");
    ui.AddComponent<engine::Canvas>();

    engine::SceneObject& popupRoot = engine::SceneObject::Create("PopupRoot", &ui.GetTransform());
    s.Popups = &popupRoot.AddComponent<PopupManager>();
    s.UpdateRequired =
        &AddView<ZantraAds::UpdateRequiredPopup>(*s.Popups, popupRoot.GetTransform(), "UpdateRequiredPopup");
    s.UpdateOkButton = &AddButton("OkButton", s.UpdateRequired->GetTransform());
    s.UpdateRequired->SetOkButton(s.UpdateOkButton);
    s.UpdateOkButton->OnClick().AddListener(s.UpdateRequired,
                                            &ZantraAds::UpdateRequiredPopup::OnOkButtonClicked);

    engine::SceneObject& overlayRoot = engine::SceneObject::Create("OverlayRoot", &ui.GetTransform());
    engine::Transform& root = overlayRoot.GetTransform();
    s.Overlays = &overlayRoot.AddComponent<OverlayManager>();
    s.Loading = &AddView<ZantraAds::LoadingOverlay>(*s.Overlays, root, "LoadingOverlay");
    s.NoInternet = &AddView<ZantraAds::NoInternetOverlay>(*s.Overlays, root, "NoInternetOverlay");
    s.AdsNotReady = &AddView<ZantraAds::AdsNotReadyOverlay>(*s.Overlays, root, "AdsNotReadyOverlay");

    s.PrePrompt =
        &AddView<ZantraAds::IDFAAuthorizationOverlay>(*s.Overlays, root, "IDFAAuthorizationOverlay");
    engine::Transform& prePrompt = s.PrePrompt->GetTransform();
    s.PrePromptHeader = &engine::SceneObject::Create("Header", &prePrompt).AddComponent<engine::Text>();
    s.PrePromptDescription =
        &engine::SceneObject::Create("Description", &prePrompt).AddComponent<engine::Text>();
    s.PrePromptGlow = &engine::SceneObject::Create("Glow", &prePrompt).AddComponent<engine::Image>();
    s.PrePromptGlow->SetColor(engine::Color(0.2f, 0.8f, 0.4f, 1.0f));
    s.PrePrompt->SetHeaderText(s.PrePromptHeader);
    s.PrePrompt->SetDescriptionText(s.PrePromptDescription);
    s.PrePrompt->SetGlowImage(s.PrePromptGlow);
    s.AllowButton = &AddButton("Allow", prePrompt);
    s.AllowButton->OnClick().AddListener(s.PrePrompt, &ZantraAds::IDFAAuthorizationOverlay::AllowClicked);
    s.LaterButton = &AddButton("Later", prePrompt);
    s.LaterButton->OnClick().AddListener(s.PrePrompt, &ZantraAds::IDFAAuthorizationOverlay::LaterClicked);

    s.Consent = &AddView<ZantraAds::ConsentOverlay>(*s.Overlays, root, "ConsentOverlay");
    // The object is created with a RectTransform in place of the plain transform, which is what
    // makes the static_cast below valid.
    engine::SceneObject& linkText =
        engine::SceneObject::CreateWith<engine::RectTransform>("LinkText", &s.Consent->GetTransform());
    auto& rect = static_cast<engine::RectTransform&>(linkText.GetTransform());
    // With the pivot at (0, 1), the upper-left corner, the position below is where the text
    // begins. The height of 72 px holds two lines of 36 px. ConsentCharacterPoint repeats these
    // numbers, so both have to change together.
    rect.SetPivot({0.0f, 1.0f});
    rect.SetSizeDelta({800.0f, 72.0f});
    rect.SetLocalPosition({100.0f, 1000.0f, 0.0f});
    s.ConsentLinkText = &linkText.AddComponent<engine::Text>();
    s.ConsentLinkText->SetFontSize(36.0f);
    s.ConsentLinkText->SetText(AdUiScene::LinkTextContent);
    s.Consent->SetLinkText(s.ConsentLinkText);
    s.ConsentOkButton = &AddButton("OkButton", s.Consent->GetTransform());
    s.ConsentOkButton->OnClick().AddListener(s.Consent, &ZantraAds::ConsentOverlay::OnOkButtonClicked);

    s.Other = &AddView<OtherOverlay>(*s.Overlays, root, "OtherOverlay");

    engine::SceneObject& navigation = engine::SceneObject::Create("Navigation", &ui.GetTransform());
    s.Navigation = &navigation.AddComponent<Nav>();
    s.Navigation->SetPopupManagerRef(s.Popups);
    s.Navigation->SetOverlayManagerRef(s.Overlays);

    // Runs after everything is bound, so it can change any part of the scene; an empty function is
    // skipped.
    if (configure) configure(s);
}

}  // namespace

engine::Vector2 AdUiScene::ConsentCharacterPoint(int line, int column) {
    return {100.0f + 18.0f * static_cast<float>(column) + 9.0f,
            1000.0f - 36.0f * static_cast<float>(line) - 18.0f};
}

std::string AdUiScene::ActiveOverlay() const {
    const ContentBase* view = Overlays ? Overlays->ActiveView() : nullptr;
    return view ? view->ContentType() : std::string();
}

AdUiScene& LoadAdUiScene(const std::function<void(AdUiScene&)>& configure) {
    // The builder keeps its own copy of `configure`, so it does not depend on the caller's
    // function object staying alive.
    engine::SceneManager::RegisterScene("AdUiTestScene",
                                        [configure](engine::Scene&) { Build(Current(), configure); });
    engine::SceneManager::LoadSceneNow("AdUiTestScene");
    return Current();
}

AdUiTrace::AdUiTrace(AdUiScene& scene) {
    // Both managers write to the same list, so the order between popup and overlay events is kept.
    // The delegates hold `this`, so the trace has to stay in place while the managers can raise
    // events.
    auto hook = [this](ContentManagerBase& manager, const std::string& name) {
        auto record = [this, name](const char* event) {
            return engine::Delegate<const std::string&>::Wrap([this, name, event](const std::string& type) {
                lines_.push_back(name + "." + event + "(" + type + ")");
            });
        };
        manager.Opened.Subscribe(record("Opened"));
        manager.Closed.Subscribe(record("Closed"));
    };
    hook(*scene.Popups, "popup");
    hook(*scene.Overlays, "overlay");
}

}  // namespace testsupport::ads
