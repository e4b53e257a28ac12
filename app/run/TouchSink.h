#pragma once

#include <vector>

#include "app/run/TouchEvent.h"
#include "app/run/TouchFeeder.h"

namespace app {

// Where a player stand-in puts its touches: each is played on the device at once and, when the run records,
// written down with the run's current time, so that the run can save them as a touch script that replays
// the same session.
class TouchSink {
  public:
    TouchSink(TouchFeeder& feeder, bool record) : feeder_(feeder), record_(record) {}

    // The run's simulated seconds since it began; the run sets it before every frame.
    double Now() const { return now_; }
    void SetNow(double seconds) { now_ = seconds; }

    void Press(engine::Vector2 at) { Play({now_, TouchAction::Press, at}); }
    void Move(engine::Vector2 to) { Play({now_, TouchAction::Move, to}); }
    void Release() { Play({now_, TouchAction::Release, std::nullopt}); }
    void Release(engine::Vector2 at) { Play({now_, TouchAction::Release, at}); }
    void Tap(engine::Vector2 at) { Play({now_, TouchAction::Tap, at}); }
    // Plays the event as it stands, its time included (a script's events are due by now).
    void Play(const TouchEvent& event);

    // What was played, in order; empty when the run does not record.
    const std::vector<TouchEvent>& Played() const { return played_; }

  private:
    TouchFeeder& feeder_;
    bool record_;
    double now_ = 0.0;
    std::vector<TouchEvent> played_;
};

}  // namespace app
