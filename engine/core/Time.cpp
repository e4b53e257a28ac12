/*
 * Backs the Time accessors with one shared state, reached through Times(), and turns the system's
 * clocks into the engine's DateTime and TimeSpan. The first access installs a manual clock, so
 * real time stands still until that clock is advanced or SetClock puts another in. Frame values
 * such as the delta and the frame count are only read here, and a setter given a bad value keeps
 * the old one.
 */
#include "engine/core/Time.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/detail/TimeState.h"

namespace engine {

namespace detail {
TimeState& Times() {
    static ProcessLocal<TimeState> shared;
    TimeState& state = *shared;
    if (!state.clock) {
        auto manual = std::make_shared<ManualClock>();
        state.manual = manual.get();
        state.clock = std::move(manual);
        state.startReal = state.lastReal = state.clock->RealSeconds();
    }
    return state;
}
}  // namespace detail

using detail::Times;

void ManualClock::Advance(double seconds) {
    // The negated test also refuses NaN, which fails every comparison.
    if (!(seconds >= 0.0) || !std::isfinite(seconds)) return;
    real_ += seconds;
    std::int64_t ticks = static_cast<std::int64_t>(std::llround(seconds * TimeSpan::TicksPerSecond));
    // Compares with the room left instead of adding first, so the sum can't overflow: with 5 ticks
    // left, a step of 10 stops at MaxTicks.
    utc_ = ticks > DateTime::MaxTicks - utc_ ? DateTime::MaxTicks : utc_ + ticks;
}

DateTime ManualClock::UtcNow() const {
    return DateTime(utc_, DateTimeKind::Utc);
}

double SteadyClock::RealSeconds() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

DateTime SteadyClock::UtcNow() const {
    using namespace std::chrono;
    auto since = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    // One microsecond is 10 ticks, so 1,500,000 of them put the time 15,000,000 ticks after the
    // epoch.
    return DateTime(DateTime::UnixEpochTicks + since * 10, DateTimeKind::Utc);
}

TimeSpan SteadyClock::LocalOffset() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_gmtoff counts seconds east of UTC, daylight saving included: one hour ahead is 3600.
    return TimeSpan::FromTicks(static_cast<std::int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond);
}

float Time::DeltaTime() {
    auto& t = Times();
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::UnscaledDeltaTime() {
    return Times().unscaledDeltaTime;
}
float Time::FixedDeltaTime() {
    return Times().fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float seconds) {
    // Zero is refused here, though the time scale accepts it.
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
        Log::Warning("Time.fixedDeltaTime must be positive; keeping " +
                     std::to_string(Times().fixedDeltaTime));
        return;
    }
    Times().fixedDeltaTime = seconds;
}
float Time::TimeScale() {
    return Times().timeScale;
}
void Time::SetTimeScale(float scale) {
    if (!(scale >= 0.0f) || !std::isfinite(scale)) {
        Log::Warning("Time.timeScale must be a finite value of 0 or more; keeping " +
                     std::to_string(Times().timeScale));
        return;
    }
    Times().timeScale = scale;
}
double Time::GameTime() {
    auto& t = Times();
    return t.inFixedStep ? t.fixedTime : t.time;
}
double Time::UnscaledTime() {
    return Times().unscaledTime;
}
double Time::FixedTime() {
    return Times().fixedTime;
}
double Time::RealtimeSinceStartup() {
    auto& t = Times();
    return t.clock->RealSeconds() - t.startReal;
}
std::int64_t Time::FrameCount() {
    return Times().frameCount;
}
bool Time::InFixedTimeStep() {
    return Times().inFixedStep;
}

DateTime Time::UtcNow() {
    return Times().clock->UtcNow();
}
DateTime Time::Now() {
    auto& c = *Times().clock;
    std::int64_t t = c.UtcNow().Ticks() + c.LocalOffset().Ticks;
    // Near either end of the range the offset can carry the sum past it, so it is clamped before a
    // DateTime is made.
    if (t < DateTime::MinTicks) t = DateTime::MinTicks;
    if (t > DateTime::MaxTicks) t = DateTime::MaxTicks;
    return DateTime(t, DateTimeKind::Local);
}
TimeSpan Time::LocalOffset() {
    return Times().clock->LocalOffset();
}

Clock& Time::GetClock() {
    return *Times().clock;
}
ManualClock* Time::GetManualClock() {
    return Times().manual;
}

// Both real-time marks restart from the new clock, whose origin may differ, so
// RealtimeSinceStartup counts from 0 again while game time and frame count stay. A null clock
// changes nothing.
void Time::SetClock(std::shared_ptr<Clock> clock) {
    auto& t = Times();
    if (!clock) return;
    t.manual = dynamic_cast<ManualClock*>(clock.get());
    t.clock = std::move(clock);
    t.startReal = t.lastReal = t.clock->RealSeconds();
}

}  // namespace engine
