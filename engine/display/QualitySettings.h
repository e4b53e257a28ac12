#pragma once

namespace engine {

// The rendering pace the game asks of the device: the frame rate it aims at and how many display
// refreshes each frame waits for. The headless frame loop keeps its own pace; the values are what the
// game set, for the platform layer (and tests) to read.
class QualitySettings {
  public:
    // The platform's own pace.
    static constexpr int kDefaultTargetFrameRate = -1;
    static constexpr int kDefaultVSyncCount = 1;
    static constexpr int kMaxVSyncCount = 4;

    // Frames per second the game aims at; kDefaultTargetFrameRate while the platform decides.
    static int TargetFrameRate();
    // A value of 0 or below hands the pace back to the platform (kDefaultTargetFrameRate).
    static void SetTargetFrameRate(int framesPerSecond);

    // Display refreshes per frame: 0 is vertical sync off, 1 to kMaxVSyncCount wait for that many.
    static int VSyncCount();
    // Counts outside 0..kMaxVSyncCount are refused and logged; the count stays as it was.
    static void SetVSyncCount(int count);
};

}  // namespace engine
