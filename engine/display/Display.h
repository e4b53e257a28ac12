#pragma once

namespace engine {

// A display mode in pixels.
struct Resolution {
    int Width = 0;
    int Height = 0;

    bool operator==(const Resolution&) const = default;
};

// The device's display, apart from the surface the game renders to (engine::Screen). The display keeps
// its own mode when the game renders at a lower resolution, so a game that scales its rendering reads
// the full size here.
class Display {
  public:
    // The display's current mode; a phone in portrait (Screen's default size) until the device says
    // otherwise.
    static Resolution CurrentResolution();
    // The device (or a test standing in for it) reports its mode. Sizes below one pixel are refused and
    // logged.
    static void SetCurrentResolution(Resolution resolution);

    // Renders at width x height, in full screen or in a window: the Screen takes the new size. Sizes
    // below one pixel are refused and logged, and nothing changes.
    static void SetResolution(int width, int height, bool fullScreen);
    // Whether the last resolution the game set was full screen; true until it sets one.
    static bool FullScreen();
};

}  // namespace engine
