#pragma once

namespace game {
class InGamePanel;
class MiniGameBar;
}  // namespace game

namespace content {

// The bar a running activity fills and labels, near the top of the in-game panel, with its count, its
// description and the exit button (which the panel wires to stopping the activity when it opens). Hidden
// until an activity shows it.
game::MiniGameBar& AddActivityBar(game::InGamePanel& panel);

}  // namespace content
