#pragma once

namespace game {

// The state of one worker row on the upgrade card.
enum class UpgradeState { Hire = 0, FieldNeed = 1, Price = 2, NoConnection = 3, Ad = 4 };

}  // namespace game
