#pragma once

namespace engine {

// The device screen in pixels. Screen-space canvases span it and cameras project onto it. Tests and the
// headless application set the size they want; a phone in portrait is the default.
class Screen {
  public:
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;

    static int Width();
    static int Height();
    // Sizes below one pixel are refused and logged. Screen-space canvases are fitted to the new size.
    static void SetResolution(int width, int height);
};

}  // namespace engine
