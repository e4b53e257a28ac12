/*
 * Builds a complete navigation scene of panels, popups, overlays, a dimmer and a navigation
 * component, and records the events its managers raise. LoadNavigationScene fills one shared
 * NavigationScene with pointers to the objects it creates, and a test may adjust them through a
 * callback before the load ends. A NavigationTrace made afterwards subscribes to the three
 * managers and keeps their events in order, each stamped with its frame. Events raised during the
 * load come before the trace exists and are not in it.
 */
#include "tests/support/navigation/NavigationScene.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"

namespace testsupport::navigation {

using namespace ZantraNavigation;

namespace {

// One instance serves every load, so a reference returned earlier shows the newest scene's
// contents after another load.
NavigationScene& Current() {
    static NavigationScene scene;
    return scene;
}

// Creates a view under its parent and registers it twice: with the manager, which opens it by
// type, and in Views, where tests look it up. The type also serves as the object's name, and a
// repeated type would replace the earlier entry in Views.
template <class View>
View& AddView(NavigationScene& s, ContentManagerBase& manager, engine::Transform& parent,
              const std::string& type) {
    engine::SceneObject& o = engine::SceneObject::Create(type, &parent);
    // Switched off before the view is added, so that the view is not active until its content type
    // is set and it is opened.
    o.SetActive(false);
    View& view = o.AddComponent<View>();
    view.SetContentType(type);
    manager.AddDefinition(type, &view);
    s.Views[type] = &view;
    return view;
}

void Build(NavigationScene& s, const std::function<void(NavigationScene&)>& configure) {
    // Clears the pointers left from the previous load, whose objects belong to the earlier scene.
    s = NavigationScene{};
    engine::SceneObject& ui = engine::SceneObject::Create("UI");
    ui.AddComponent<engine::Canvas>();

    engine::SceneObject& hud = engine::SceneObject::Create("Hud", &ui.GetTransform());
    s.Hud = &hud.GetTransform();
    engine::SceneObject::Create("HudBackground", s.Hud);
    s.CoinCounter = &engine::SceneObject::Create("CoinCounter", s.Hud).GetTransform();

    engine::SceneObject& panelRoot = engine::SceneObject::Create("PanelRoot", &ui.GetTransform());
    s.Panels = &panelRoot.AddComponent<PanelManager>();
    AddView<TestPanel<0>>(s, *s.Panels, panelRoot.GetTransform(), "MainMenuPanel");
    AddView<TestPanel<1>>(s, *s.Panels, panelRoot.GetTransform(), "InGamePanel");
    AddView<TestPanel<2>>(s, *s.Panels, panelRoot.GetTransform(), "ShopPanel");

    engine::SceneObject& popupRoot = engine::SceneObject::Create("PopupRoot", &ui.GetTransform());
    auto& popupCanvas = popupRoot.AddComponent<engine::Canvas>();
    // Gives the popups a sorting order of their own, 10, instead of the one inherited from the UI
    // canvas.
    popupCanvas.SetOverrideSorting(true);
    popupCanvas.SetSortingOrder(10);
    s.Popups = &popupRoot.AddComponent<PopupManager>();
    s.PopupRoot = &popupRoot.GetTransform();
    auto& settings = AddView<TestPopup<0>>(s, *s.Popups, *s.PopupRoot, "SettingsPopup");
    engine::SceneObject& closeButton = engine::SceneObject::Create("CloseButton", &settings.GetTransform());
    s.SettingsCloseButton = &closeButton.AddComponent<engine::Button>();
    settings.SetCloseButton(s.SettingsCloseButton);
    s.SettingsCloseElement = &engine::SceneObject::Create("CloseHint", &settings.GetTransform());
    // This hint is listed with the close button's elements, so tests can watch something other
    // than the button itself.
    settings.CloseButtonElements().emplace_back(s.SettingsCloseElement);
    AddView<TestPopup<1>>(s, *s.Popups, *s.PopupRoot, "RewardPopup");
    AddView<TestPopup<2>>(s, *s.Popups, *s.PopupRoot, "LanguagePopup");
    AddView<TestPopup<3>>(s, *s.Popups, *s.PopupRoot, "FinishPopup");
    AddView<TestPopup<4>>(s, *s.Popups, *s.PopupRoot, "ShopPopup");
    auto& async = AddView<RecordingAsyncPopup>(s, *s.Popups, *s.PopupRoot, "AsyncPopup");
    s.AsyncCloseButton =
        &engine::SceneObject::Create("CloseButton", &async.GetTransform()).AddComponent<engine::Button>();
    async.SetCloseButton(s.AsyncCloseButton);
    AddView<QuickAsyncPopup>(s, *s.Popups, *s.PopupRoot, "QuickAsyncPopup");

    engine::SceneObject& dim = engine::SceneObject::Create("Dim", s.PopupRoot);
    s.Dim = &dim.GetTransform();
    s.DimImage = &dim.AddComponent<engine::RawImage>();
    s.DimImage->SetColor(engine::Color(0.0f, 0.0f, 0.0f, 0.6f));
    // Starts hidden, as no popup or overlay is open yet.
    dim.SetActive(false);

    engine::SceneObject& overlayRoot = engine::SceneObject::Create("OverlayRoot", &ui.GetTransform());
    s.Overlays = &overlayRoot.AddComponent<OverlayManager>();
    s.OverlayRoot = &overlayRoot.GetTransform();
    auto& loading = AddView<TestOverlay<0>>(s, *s.Overlays, *s.OverlayRoot, "LoadingOverlay");
    s.LoadingCloseButton =
        &engine::SceneObject::Create("CloseButton", &loading.GetTransform()).AddComponent<engine::Button>();
    loading.SetCloseButton(s.LoadingCloseButton);
    AddView<TestOverlay<1>>(s, *s.Overlays, *s.OverlayRoot, "NoInternetOverlay");
    AddView<TestOverlay<2>>(s, *s.Overlays, *s.OverlayRoot, "ConsentOverlay");

    engine::SceneObject& navigation = engine::SceneObject::Create("Navigation", &ui.GetTransform());
    s.Navigation = &navigation.AddComponent<Nav>();
    // The navigation component is linked to managers that already exist, which is why it is
    // created after all three.
    s.Navigation->SetPanelManagerRef(s.Panels);
    s.Navigation->SetPopupManagerRef(s.Popups);
    s.Navigation->SetOverlayManagerRef(s.Overlays);

    // Last, so that it finds both managers when it wakes.
    s.Blacken = &ui.AddComponent<BlackenManager>();
    s.Blacken->SetPopupRoot(s.PopupRoot);
    s.Blacken->SetOverlayRoot(s.OverlayRoot);
    s.Blacken->SetBackgroundObject(s.Dim);
    s.Blacken->SetBackgroundObjectImage(s.DimImage);
    // Ties the coin counter to one popup and one overlay by type name. The names must match the
    // types registered above.
    s.Blacken->NonBlockedObjects().push_back(NonBlockedObjectInfo{
        engine::Ref<engine::Transform>(s.CoinCounter), {}, {"RewardPopup", "NoInternetOverlay"}});

    // Runs last, when every pointer in the scene is set, but still inside the scene load. An empty
    // function is allowed and skipped.
    if (configure) configure(s);
}

}  // namespace

// The callback is copied into the registered builder, so the caller's function need not outlive
// this call. No frames are run here.
NavigationScene& LoadNavigationScene(const std::function<void(NavigationScene&)>& configure) {
    engine::SceneManager::RegisterScene("NavigationTestScene",
                                        [configure](engine::Scene&) { Build(Current(), configure); });
    engine::SceneManager::LoadSceneNow("NavigationTestScene");
    return Current();
}

// Subscribes the same five events on each manager under a short prefix, so opening the shop panel
// is logged as "panel.Opening(ShopPanel)". The handlers keep a pointer to this trace, so it must
// stay at the same address while events can still arrive.
NavigationTrace::NavigationTrace(NavigationScene& scene) {
    auto hook = [this](ContentManagerBase& manager, const std::string& name) {
        // The name is copied into each handler, because the string passed to the hook is a
        // temporary that is gone once the constructor moves on.
        auto record = [this, name](const char* event) {
            return engine::Delegate<const std::string&>::Wrap(
                [this, name, event](const std::string& type) { Add(name + "." + event + "(" + type + ")"); });
        };
        manager.Opening.Subscribe(record("Opening"));
        manager.Opened.Subscribe(record("Opened"));
        manager.Closing.Subscribe(record("Closing"));
        manager.Closed.Subscribe(record("Closed"));
        manager.ActiveViewChanged.Subscribe(record("ActiveViewChanged"));
    };
    hook(*scene.Panels, "panel");
    hook(*scene.Popups, "popup");
    hook(*scene.Overlays, "overlay");
    // This event is reached through the class and not through one manager, so it is subscribed
    // once and its lines carry no manager prefix.
    ContentManagerBase::ActiveContentTypeChanged().Subscribe(engine::Delegate<const std::string&>::Wrap(
        [this](const std::string& type) { Add("active(" + type + ")"); }));
    scene.Popups->AllPopupsClosed.Subscribe(
        engine::Delegate<>::Wrap([this] { Add("popup.AllPopupsClosed"); }));
    scene.Popups->IncomingPopupScreen.Subscribe(
        engine::Delegate<>::Wrap([this] { Add("popup.IncomingPopupScreen"); }));
    scene.Overlays->AllOverlaysClosed.Subscribe(
        engine::Delegate<>::Wrap([this] { Add("overlay.AllOverlaysClosed"); }));
}

// Puts the frame number and a space in front, for example "12 popup.Opened(ShopPopup)". Events
// relies on that first space.
void NavigationTrace::Add(const std::string& line) {
    lines_.push_back(std::to_string(engine::Time::FrameCount()) + " " + line);
}

// Cuts each line after its first space, so "12 popup.Opened(ShopPopup)" becomes
// "popup.Opened(ShopPopup)". Tests can then compare the order of events without depending on frame
// numbers.
std::vector<std::string> NavigationTrace::Events() const {
    std::vector<std::string> out;
    for (const auto& l : lines_) out.push_back(l.substr(l.find(' ') + 1));
    return out;
}

}  // namespace testsupport::navigation
