#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/DateTime.h"

namespace engine {

// Where the engine reads time from. Tests and the headless application use a ManualClock that moves only
// when told to; a real-time run uses the SteadyClock.
class Clock {
  public:
    virtual ~Clock() = default;
    // Monotonic seconds from an arbitrary origin.
    virtual double RealSeconds() const = 0;
    virtual DateTime UtcNow() const = 0;
    // Local time minus UTC.
    virtual TimeSpan LocalOffset() const = 0;
};

class ManualClock : public Clock {
  public:
    explicit ManualClock(DateTime utcStart = DateTime(2026, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc),
                         TimeSpan localOffset = {})
        : utc_(utcStart.Ticks()), offset_(localOffset) {}

    // Moves the monotonic clock and the wall clock on together.
    void Advance(double seconds);
    // Sets the wall clock alone (as a user changing the device's clock would).
    void SetUtc(DateTime utc) { utc_ = utc.Ticks(); }
    void SetLocalOffset(TimeSpan offset) { offset_ = offset; }

    double RealSeconds() const override { return real_; }
    DateTime UtcNow() const override;
    TimeSpan LocalOffset() const override { return offset_; }

  private:
    double real_ = 0.0;
    std::int64_t utc_;
    TimeSpan offset_;
};

class SteadyClock : public Clock {
  public:
    double RealSeconds() const override;
    DateTime UtcNow() const override;
    TimeSpan LocalOffset() const override;
};

// The frame's clocks. Scaled time stops at time scale 0; unscaled and real time go on.
class Time {
  public:
    // Scaled seconds of this frame (the fixed-step length while a fixed step runs).
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float TimeScale();
    // Negative or non-finite scales are refused and logged.
    static void SetTimeScale(float scale);
    // Scaled seconds since start (the fixed time while a fixed step runs).
    static double GameTime();
    static double UnscaledTime();
    static double FixedTime();
    static double RealtimeSinceStartup();
    static std::int64_t FrameCount();
    static bool InFixedTimeStep();

    static DateTime UtcNow();
    static DateTime Now();
    static TimeSpan LocalOffset();

    static Clock& GetClock();
    // The manual clock when one is installed, else nullptr.
    static ManualClock* GetManualClock();
    static void SetClock(std::shared_ptr<Clock> clock);
};

}  // namespace engine
