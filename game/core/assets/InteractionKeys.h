#pragma once

#include <cstdint>

namespace game {

// The interactions with non-player characters.
enum class InteractionKeys : std::int32_t { PersonalTrainer = 0 };

}  // namespace game
