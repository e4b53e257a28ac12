#pragma once

namespace engine {

// The system's mouse pointer on screen. Headless there is nothing to draw; the switch is kept for the game
// to set and read. Visible by default.
class Cursor {
  public:
    static bool Visible();
    static void SetVisible(bool visible);
};

}  // namespace engine
