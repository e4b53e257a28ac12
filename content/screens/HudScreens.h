#pragma once

namespace game {
class CalorieResourceContainerElement;
class CoinResourceContainerElement;
class CurrencyElement;
class EnergyResourceContainerElement;
class InGamePanel;
class MiniGameStartUIElement;
class RageModeUIElement;
}  // namespace game

namespace engine {
class Button;
}

namespace content {

struct HudScreens {
    game::MiniGameStartUIElement* StartPanel = nullptr;
    // The start panel's two buttons, which the tap-here hints point at.
    engine::Button* StartButton = nullptr;
    engine::Button* RewardedStartButton = nullptr;
    game::RageModeUIElement* RageCountdown = nullptr;
    // The coin row's shake and slides; its text is the counter's.
    game::CurrencyElement* Coins = nullptr;
    game::CoinResourceContainerElement* CoinCounter = nullptr;
    game::EnergyResourceContainerElement* Energy = nullptr;
    game::CalorieResourceContainerElement* Calories = nullptr;
};

// What the in-game panel shows over the running game: the coin row at the top (its counter, with the slide
// anchors on either side), the energy and calorie bars below it (the calorie bar's icon is where flying food
// lands), the rage countdown below them (hidden until rage mode begins) and the start panel in the lower half
// (hidden until the avatar stands at an activity), with its normal and rewarded buttons, the advert marker,
// the no-connection overlay and the free-start blocker.
HudScreens BuildHud(game::InGamePanel& panel);

}  // namespace content
