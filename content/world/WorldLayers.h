#pragma once

namespace content {

// The named physics layers of the game's scenes.
struct WorldLayers {
    static constexpr int Player = 8;
    static constexpr int Grid = 9;
    static constexpr int Animal = 10;
    static constexpr int MapRegion = 11;
    // The pens' troughs, the only thing thrown food lands in.
    static constexpr int Trough = 12;

    // Names the layers; every scene builder calls it first.
    static void Name();
};

}  // namespace content
