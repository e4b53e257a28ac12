#pragma once

#include <cstdint>

// The interactions with non-player characters.
enum class InteractionKeys : std::int32_t { PersonalTrainer = 0 };
