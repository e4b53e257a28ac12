#pragma once

namespace game {
class CapacityContainer;
}  // namespace game

namespace content {

// The capacity card's scene data under its object: for the energy and the calorie part, the paid,
// disabled and advert variants with their texts, labels and buttons bound to the card's handlers, and the
// icon burst of its upgrades, without a target until the HUD's bars aim it; and the close button.
void BindCapacityCard(game::CapacityContainer& card);

}  // namespace content
