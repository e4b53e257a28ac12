#pragma once

namespace game {
class InGamePanel;
}  // namespace game

namespace content {

// The in-game panel's world map: the map button with its red mark in the upper right corner, and the map
// window with its close button and the horizontal strip that the region cards are made in (each card a
// picture with the player marker and its arrow, the contents picture, the header, and a locked and an
// unlocked face).
void BindMapElement(game::InGamePanel& panel);

}  // namespace content
