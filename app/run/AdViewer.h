#pragma once

#include <map>
#include <string>

namespace platform {
class DefaultAdMediation;
}

namespace app {

// The player in front of the adverts. The advert SDK's stand-in keeps a full-screen advert on screen until
// someone closes it, and a headless run has nobody to do so; the viewer watches each one for a while of
// simulated time and then does what a player who sat through it does: takes the reward of a rewarded video
// and closes the advert. Without it a run's first advert would stay on screen to its end, and no rewarded
// offer could ever pay. While an advert is up it covers the screen, so the game is not touched meanwhile.
class AdViewer {
  public:
    // How long each advert plays before it is watched to its end.
    static constexpr double kWatchSeconds = 5.0;

    explicit AdViewer(platform::DefaultAdMediation& ads, double watchSeconds = kWatchSeconds);

    // Looks at the screen after a frame that ended at `now` (simulated seconds since the run's start).
    void AfterFrame(double now);
    // A full-screen advert was on screen at the last look: the game cannot be touched.
    bool CoversTheScreen() const { return !since_.empty(); }

  private:
    platform::DefaultAdMediation& ads_;
    double watchSeconds_;
    // The adverts on screen, by unit, and when they were first seen.
    std::map<std::string, double> since_;
};

}  // namespace app
