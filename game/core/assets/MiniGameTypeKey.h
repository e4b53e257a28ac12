#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "game/core/economy/MiniGames.h"

namespace game {

// The key of the mini-game start-button table: the activity kind and a sub type (-1 for the gym
// mini-games, the farm's working type, the pen's animal kind or the tree kind otherwise).
class MiniGameTypeKey {
  public:
    MiniGames Type{};
    int SubType = 0;

    MiniGameTypeKey() = default;
    MiniGameTypeKey(MiniGames type, int subType) : Type(type), SubType(subType) {}

    bool operator==(const MiniGameTypeKey& other) const {
        return Type == other.Type && SubType == other.SubType;
    }

    // The kind's number plus the sub type, wrapping as 32-bit integers do.
    std::int32_t GetHashCode() const {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int32_t>(Type)) +
                                         static_cast<std::uint32_t>(SubType));
    }
};

}  // namespace game

template <>
struct std::hash<game::MiniGameTypeKey> {
    std::size_t operator()(const game::MiniGameTypeKey& key) const noexcept {
        return std::hash<std::int32_t>{}(key.GetHashCode());
    }
};
