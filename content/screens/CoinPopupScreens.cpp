#include "content/screens/CoinPopupScreens.h"

#include <string>

#include "ads/ui/RewardedButtonBehaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "foundation/navigation/PopupManager.h"
#include "game/core/assets/GameContentTypes.h"
#include "game/screens/hud/MultiplyElement.h"
#include "game/screens/screens/RandomCoinPopup.h"

namespace content {

namespace {

constexpr float kArrowPathEnd = 260.0f;

engine::SceneObject& AddUiObject(const std::string& name, engine::Transform& parent) {
    return engine::SceneObject::CreateWith<engine::RectTransform>(name, &parent);
}

engine::RectTransform& AddMarker(const std::string& name, engine::Transform& parent, float x) {
    auto& marker = static_cast<engine::RectTransform&>(AddUiObject(name, parent).GetTransform());
    marker.SetAnchoredPosition({x, 0.0f});
    return marker;
}

// Below the gauge, one under the other, so that each takes its own touches.
engine::Button& AddUiButton(const std::string& name, engine::Transform& parent, float y) {
    engine::SceneObject& object = AddUiObject(name, parent);
    auto& rect = static_cast<engine::RectTransform&>(object.GetTransform());
    rect.SetAnchoredPosition({0.0f, y});
    rect.SetSizeDelta({360.0f, 140.0f});
    object.AddComponent<engine::Image>();
    return object.AddComponent<engine::Button>();
}

// Art over the buttons' place that must not swallow the touches meant for them.
void AddArt(engine::SceneObject& object) {
    object.AddComponent<engine::Image>().SetRaycastTarget(false);
}

}  // namespace

game::MultiplyElement& AddMultiplyElement(engine::Transform& parent) {
    engine::SceneObject& object = AddUiObject("MultiplyElement", parent);
    auto& element = object.AddComponent<game::MultiplyElement>();
    engine::Transform& body = object.GetTransform();

    engine::Button& multiply = AddUiButton("MultiplyButton", body, -260.0f);
    auto& rewarded = multiply.Object().AddComponent<ZantraAds::RewardedButtonBehaviour>();
    rewarded.SetRewardedButton(&multiply);
    element._multiplyButton = &multiply;
    element._rewardedButton = &rewarded;
    element._noThanksButton = &AddUiButton("NoThanksButton", body, -440.0f);
    engine::SceneObject& blocker = AddUiObject("InputBlocker", body);
    blocker.AddComponent<engine::Image>();
    element._inputBlocker = &blocker;

    engine::SceneObject& background = AddUiObject("Background", body);
    AddArt(background);
    element._background = &background;
    engine::SceneObject& arrow = AddUiObject("Gauge", body);
    AddArt(arrow);
    element._gauge = &static_cast<engine::RectTransform&>(arrow.GetTransform());
    element._arrowTargetStart = &AddMarker("ArrowTargetStart", body, -kArrowPathEnd);
    element._arrowTargetEnd = &AddMarker("ArrowTargetEnd", body, kArrowPathEnd);

    engine::SceneObject& amount = AddUiObject("CoinAmount", body);
    element._coinText = &AddUiObject("CoinText", amount.GetTransform()).AddComponent<engine::Text>();
    element._coinText->SetRaycastTarget(false);
    return element;
}

game::RandomCoinPopup& BuildRandomCoinPopup(ZantraNavigation::PopupManager& popups, engine::Transform& root) {
    const std::string type = game::GameContentTypes::RandomCoinPopup;
    engine::SceneObject& object = AddUiObject(type, root);
    object.SetActive(false);
    auto& popup = object.AddComponent<game::RandomCoinPopup>();
    popup.SetContentType(type);
    popup._multiplyElement = &AddMultiplyElement(object.GetTransform());
    popups.AddDefinition(type, &popup);
    return popup;
}

}  // namespace content
