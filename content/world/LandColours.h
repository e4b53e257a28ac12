#pragma once

namespace game {
class GridController;
class MiniGameController;
}  // namespace game

namespace content {

// The three land materials every plot shares (grass on each plot's ground; the two road materials have no
// road to show them yet), their own colours and the journeys' colour schemes, given to the avatar's
// dispatcher, which tints the land with the next scheme at every journey's end.
void PaintLand(game::GridController& grids, game::MiniGameController& miniGames);

}  // namespace content
