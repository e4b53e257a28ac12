#include "content/screens/HudScreens.h"

#include <string>

#include "ads/ui/RewardedButtonBehaviour.h"
#include "content/screens/UiRect.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/screens/cards/CapacityContainer.h"
#include "game/screens/hud/CalorieResourceContainerElement.h"
#include "game/screens/hud/CoinResourceContainerElement.h"
#include "game/screens/hud/CurrencyElement.h"
#include "game/screens/hud/EnergyResourceContainerElement.h"
#include "game/screens/hud/InGamePanel.h"
#include "game/screens/hud/MiniGameStartUIElement.h"
#include "game/screens/hud/RageModeUIElement.h"
#include "game/world/feedback/MovingIconAnimator.h"

namespace content {

namespace {

// Places within the in-game panel, whose middle is the screen's middle (1080 x 1920).
constexpr engine::Vector2 kCoinRow{0.0f, 860.0f};
constexpr engine::Vector2 kEnergyBar{-270.0f, 760.0f};
constexpr engine::Vector2 kCalorieBar{270.0f, 760.0f};
constexpr engine::Vector2 kBarSize{420.0f, 80.0f};
constexpr engine::Vector2 kRageCountdown{0.0f, 640.0f};
constexpr engine::Vector2 kStartPanel{0.0f, -520.0f};
constexpr engine::Vector2 kButtonSize{300.0f, 160.0f};

engine::Image& AddImage(const std::string& name, engine::Transform& parent, engine::Vector2 at = {},
                        engine::Vector2 size = {100.0f, 100.0f}) {
    return AddUiRect(name, parent, at, size).AddComponent<engine::Image>();
}

engine::Text& AddText(const std::string& name, engine::Transform& parent, engine::Vector2 at = {}) {
    engine::Text& text = AddUiRect(name, parent, at, {240.0f, 80.0f}).AddComponent<engine::Text>();
    // Labels never take a touch meant for the button below them.
    text.SetRaycastTarget(false);
    return text;
}

// The coin row: the counter pulses the icon and counts the text; the coin display on the same row shakes
// and slides the row and leaves the text to the counter, so that one count alone writes it.
game::CurrencyElement& AddCoinRow(engine::Transform& panel, HudScreens& hud) {
    engine::SceneObject& root = AddUiRect("Coins", panel, kCoinRow, {360.0f, 100.0f});
    auto& coins = root.AddComponent<game::CurrencyElement>();
    auto& counter = root.AddComponent<game::CoinResourceContainerElement>();
    engine::SceneObject& row = AddUiRect("CoinContainer", root.GetTransform(), {}, {360.0f, 100.0f});
    engine::Image& icon = AddImage("CoinIcon", row.GetTransform(), {-130.0f, 0.0f}, {80.0f, 80.0f});
    icon.SetRaycastTarget(false);
    counter._resourceIcon = &icon;
    counter._currentResourceText = &AddText("CoinText", row.GetTransform(), {40.0f, 0.0f});
    coins._coinContainer = &row.GetTransform();
    coins._tweenLeftParent =
        &AddUiRect("CoinBarLeft", panel, {kCoinRow.x - 300.0f, kCoinRow.y}).GetTransform();
    coins._tweenRightParent =
        &AddUiRect("CoinBarRight", panel, {kCoinRow.x + 300.0f, kCoinRow.y}).GetTransform();
    hud.CoinCounter = &counter;
    return coins;
}

// A bar counter: the icon at its left end, the fill behind the value text, and the full label in the
// value's place, hidden until the bar is full.
template <class Counter>
Counter& AddBar(const std::string& name, engine::Transform& panel, engine::Vector2 at) {
    engine::SceneObject& root = AddUiRect(name, panel, at, kBarSize);
    auto& counter = root.AddComponent<Counter>();
    AddImage("Frame", root.GetTransform(), {}, kBarSize).SetRaycastTarget(false);
    engine::Image& fill = AddImage("Fill", root.GetTransform(), {20.0f, 0.0f}, {360.0f, 60.0f});
    fill.SetRaycastTarget(false);
    fill.SetFillAmount(0.0f);
    counter._fillImage = &fill;
    engine::Image& icon = AddImage("Icon", root.GetTransform(), {-kBarSize.x / 2.0f, 0.0f}, {90.0f, 90.0f});
    icon.SetRaycastTarget(false);
    counter._resourceIcon = &icon;
    counter._currentResourceText = &AddText("Value", root.GetTransform(), {20.0f, 0.0f});
    engine::Text& full = AddText("Full", root.GetTransform(), {20.0f, 0.0f});
    full.SetText("FULL");
    full.Object().SetActive(false);
    counter._resourceFullText = &full;
    return counter;
}

game::RageModeUIElement& AddRageCountdown(engine::Transform& panel) {
    engine::SceneObject& root = AddUiRect("RageModeTimer", panel, kRageCountdown, {320.0f, 90.0f});
    auto& countdown = root.AddComponent<game::RageModeUIElement>();
    AddImage("Frame", root.GetTransform(), {}, {320.0f, 90.0f}).SetRaycastTarget(false);
    engine::Image& fill = AddImage("Fill", root.GetTransform(), {}, {300.0f, 70.0f});
    fill.SetRaycastTarget(false);
    fill.SetFillAmount(1.0f);
    countdown._fillImage = &fill;
    countdown._text = &AddText("Time", root.GetTransform());
    root.SetActive(false);
    return countdown;
}

void AddStartPanel(engine::Transform& panel, HudScreens& hud) {
    engine::SceneObject& root = AddUiRect("MiniGameStartPanel", panel, kStartPanel, {700.0f, 300.0f});
    auto& start = root.AddComponent<game::MiniGameStartUIElement>();
    engine::SceneObject& container = AddUiRect("Container", root.GetTransform(), {}, {700.0f, 300.0f});
    start._container = &container;
    // Under the buttons, over the rest of the screen: while a free start is offered the player takes it.
    engine::Image& blocker =
        AddImage("ForceRewardedBlocker", container.GetTransform(), {0.0f, 520.0f}, {1080.0f, 1920.0f});
    blocker.SetColor(engine::Color{0.0f, 0.0f, 0.0f, 0.4f});
    start._forceRewardedBlocker = &blocker.Object();
    blocker.Object().SetActive(false);

    engine::Image& startImage =
        AddImage("StartButton", container.GetTransform(), {-180.0f, 0.0f}, kButtonSize);
    engine::Button& startButton = startImage.Object().AddComponent<engine::Button>();
    start._interactionButton = &startButton;
    start._interactionIcon = &AddImage("Icon", startImage.GetTransform(), {}, {120.0f, 120.0f});
    start._interactionIcon->SetRaycastTarget(false);

    engine::Image& rewardedImage =
        AddImage("RewardedButton", container.GetTransform(), {180.0f, 0.0f}, kButtonSize);
    engine::Button& rewardedButton = rewardedImage.Object().AddComponent<engine::Button>();
    auto& rewarded = rewardedImage.Object().AddComponent<ZantraAds::RewardedButtonBehaviour>();
    rewarded.SetRewardedButton(&rewardedButton);
    rewarded.SetIsReusable(true);
    rewardedButton.OnClick().AddListener(&start, &game::MiniGameStartUIElement::OnRewardedClicked);
    start._rewardedButtonBehaviour = &rewarded;
    start._rewardedIcon = &AddImage("Icon", rewardedImage.GetTransform(), {}, {120.0f, 120.0f});
    start._rewardedIcon->SetRaycastTarget(false);
    start._rewardedAdIcon =
        &AddImage("AdIcon", rewardedImage.GetTransform(), {110.0f, 60.0f}, {60.0f, 60.0f});
    start._rewardedAdIcon->SetRaycastTarget(false);

    // Over the rewarded button while offline. The touch goes through to the button, which still offers a
    // free start and otherwise tells the player that the advert needs a connection.
    engine::Image& overlay =
        AddImage("NoInternetOverlay", container.GetTransform(), {180.0f, 0.0f}, kButtonSize);
    overlay.SetRaycastTarget(false);
    start._noInternetOverlay = &overlay.Object();
    start._noInternetIcon = &AddImage("Icon", overlay.GetTransform(), {}, {120.0f, 120.0f});
    start._noInternetIcon->SetRaycastTarget(false);
    overlay.Object().SetActive(false);

    container.SetActive(false);
    hud.StartPanel = &start;
    hud.StartButton = &startButton;
    hud.RewardedStartButton = &rewardedButton;
}

}  // namespace

HudScreens BuildHud(game::InGamePanel& panel) {
    HudScreens hud;
    engine::Transform& root = panel.GetTransform();
    hud.Coins = &AddCoinRow(root, hud);
    hud.Energy = &AddBar<game::EnergyResourceContainerElement>("EnergyBar", root, kEnergyBar);
    hud.Calories = &AddBar<game::CalorieResourceContainerElement>("CalorieBar", root, kCalorieBar);
    panel.CalorieIcon = hud.Calories->_resourceIcon;
    // The capacity card's upgrades fly their icons to the bar they raise.
    if (game::CapacityContainer* card = panel._energyCapacityContainer.Get()) {
        if (game::MovingIconAnimator* icons = card->_movingIconAnimatorEnergy.Get())
            icons->_target = &hud.Energy->_resourceIcon->GetTransform();
        if (game::MovingIconAnimator* icons = card->_movingIconAnimatorCalorie.Get())
            icons->_target = &hud.Calories->_resourceIcon->GetTransform();
    }
    hud.RageCountdown = &AddRageCountdown(root);
    AddStartPanel(root, hud);
    return hud;
}

}  // namespace content
