#pragma once

namespace engine {
class Transform;
}  // namespace engine

namespace ZantraNavigation {
class PopupManager;
}  // namespace ZantraNavigation

namespace game {
class MultiplyElement;
class RandomCoinPopup;
}  // namespace game

namespace content {

// A multiplier gauge under `parent`: the multiply button (which is the rewarded button), the no-thanks
// button, the input blocker, the arrow between its path markers at anchored x -260 and 260, the amount
// panel with the coin text, and the background.
game::MultiplyElement& AddMultiplyElement(engine::Transform& parent);

// "RandomCoinPopup" with its gauge, bound in the popup manager under `root`. It has no close button: the
// gauge's own buttons end it.
game::RandomCoinPopup& BuildRandomCoinPopup(ZantraNavigation::PopupManager& popups, engine::Transform& root);

}  // namespace content
