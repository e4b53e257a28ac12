#pragma once

namespace game {
class UpgradeContainer;
}  // namespace game

namespace content {

// The upgrade card's scene data under its object: three worker rows (level badge, price, one button with
// a face per state and its rewarded flow, the value display with the worker's icon, and the rows' art),
// the barn section's paid, disabled and advert variants with their levels, prices, first-level and
// normal button texts, the three products' icons, capacities and gains, the buttons bound to the card's
// handlers, and the close button.
void BindUpgradeCard(game::UpgradeContainer& card);

}  // namespace content
