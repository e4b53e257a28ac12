#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/navigation/BlackenManager.h"
#include "foundation/navigation/Demo/MyAsyncPopup.h"
#include "foundation/navigation/Demo/MyOverlay.h"
#include "foundation/navigation/Demo/MyPanel.h"
#include "foundation/navigation/Demo/MyPopup.h"
#include "foundation/navigation/Nav.h"
#include "foundation/navigation/OverlayManager.h"
#include "foundation/navigation/PanelManager.h"
#include "foundation/navigation/PopupManager.h"

namespace testsupport::navigation {

// Every binding of a manager needs a class of its own (the manager's class table is keyed by class).
template <int N>
class TestPanel : public ZantraNavigation::Demo::MyPanel {};
template <int N>
class TestPopup : public ZantraNavigation::Demo::MyPopup {};
template <int N>
class TestOverlay : public ZantraNavigation::Demo::MyOverlay {};

// The async popup of the scene: records what its condition check was given and can refuse.
class RecordingAsyncPopup : public ZantraNavigation::Demo::MyAsyncPopup {
  public:
    bool CheckRequiredConditions(const std::shared_ptr<ZantraNavigation::AsyncPopupParams>& params) override {
        ++ConditionChecks;
        LastCheckedParams = params;
        return AllowOpen;
    }
    bool AllowOpen = true;
    int ConditionChecks = 0;
    std::shared_ptr<ZantraNavigation::AsyncPopupParams> LastCheckedParams;
};
// An async popup with the base content routine (ready after one frame).
class QuickAsyncPopup : public ZantraNavigation::AsyncPopupView {};

// The UI scene the tests run against. Bindings:
//   panels    "MainMenuPanel", "InGamePanel", "ShopPanel"
//   popups    "SettingsPopup" (with a close button and one element shown with it), "RewardPopup",
//             "LanguagePopup", "FinishPopup", "ShopPopup", "AsyncPopup" (a RecordingAsyncPopup, with a close
//             button), "QuickAsyncPopup"; "UnboundPopup" is not bound
//   overlays  "LoadingOverlay" (with a close button), "NoInternetOverlay", "ConsentOverlay"
// The popup manager's canvas has sorting order 10. The dimming layer is "Dim" (alpha 0.6, starts hidden)
// under the popup root; "CoinCounter" under "Hud" is lifted by "RewardPopup" and "NoInternetOverlay".
struct NavigationScene {
    ZantraNavigation::PanelManager* Panels = nullptr;
    ZantraNavigation::PopupManager* Popups = nullptr;
    ZantraNavigation::OverlayManager* Overlays = nullptr;
    ZantraNavigation::BlackenManager* Blacken = nullptr;
    ZantraNavigation::Nav* Navigation = nullptr;

    engine::Transform* PopupRoot = nullptr;
    engine::Transform* OverlayRoot = nullptr;
    engine::Transform* Dim = nullptr;
    engine::RawImage* DimImage = nullptr;
    engine::Transform* Hud = nullptr;
    engine::Transform* CoinCounter = nullptr;
    engine::Button* SettingsCloseButton = nullptr;
    engine::SceneObject* SettingsCloseElement = nullptr;
    engine::Button* AsyncCloseButton = nullptr;
    engine::Button* LoadingCloseButton = nullptr;

    std::map<std::string, ZantraNavigation::ContentBase*> Views;

    template <class T = ZantraNavigation::ContentBase>
    T* View(const std::string& contentType) const {
        auto it = Views.find(contentType);
        return it == Views.end() ? nullptr : dynamic_cast<T*>(it->second);
    }
    RecordingAsyncPopup* Async() const { return View<RecordingAsyncPopup>("AsyncPopup"); }
};

// Builds and loads the scene. `configure` sets scene data (blacklists, lists, alpha table) before anything
// wakes, as the editor would.
NavigationScene& LoadNavigationScene(const std::function<void(NavigationScene&)>& configure = {});

// Records the managers' events, frame by frame: "<frame> <manager>.<event>(<content type>)", with the
// manager named panel, popup or overlay; the class-wide event as "active(<type>)".
class NavigationTrace {
  public:
    explicit NavigationTrace(NavigationScene& scene);

    const std::vector<std::string>& Lines() const { return lines_; }
    // The lines without their frame numbers.
    std::vector<std::string> Events() const;
    void Clear() { lines_.clear(); }
    void Add(const std::string& line);

  private:
    std::vector<std::string> lines_;
};

}  // namespace testsupport::navigation
