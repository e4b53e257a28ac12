/*
 * Defines a duration and a calendar instant, both stored as a signed 64-bit tick count. The
 * fractional TimeSpan factories funnel into FromMilliseconds() and the fractional DateTime
 * additions into AddMilliseconds(), so each family rounds and checks its range in one place. An
 * instant also carries a kind, which the conversions and ToIsoString() read but comparison and
 * subtraction ignore. DateTime methods return new values and leave the object itself unchanged.
 */
#pragma once

#include <compare>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace engine {

// A span of time in 100-nanosecond ticks.
struct TimeSpan {
    std::int64_t Ticks = 0;

    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = TicksPerSecond * 60;
    static constexpr std::int64_t TicksPerHour = TicksPerMinute * 60;
    static constexpr std::int64_t TicksPerDay = TicksPerHour * 24;

    static TimeSpan FromTicks(std::int64_t t) { return {t}; }
    // Throws std::overflow_error when the span does not fit.
    static TimeSpan FromSeconds(double s);
    static TimeSpan FromMilliseconds(double ms);
    // Larger units are scaled to seconds and then milliseconds: FromMinutes(1.5) becomes 90 s,
    // 90,000 ms and finally 900,000,000 ticks.
    static TimeSpan FromMinutes(double m) { return FromSeconds(m * 60.0); }
    static TimeSpan FromHours(double h) { return FromSeconds(h * 3600.0); }
    static TimeSpan FromDays(double d) { return FromSeconds(d * 86400.0); }

    // The cast comes before the division, so fractions survive: 15,000,000 ticks give 1.5 seconds.
    double TotalSeconds() const { return static_cast<double>(Ticks) / TicksPerSecond; }
    double TotalMilliseconds() const { return static_cast<double>(Ticks) / TicksPerMillisecond; }
    double TotalMinutes() const { return static_cast<double>(Ticks) / TicksPerMinute; }
    double TotalHours() const { return static_cast<double>(Ticks) / TicksPerHour; }
    double TotalDays() const { return static_cast<double>(Ticks) / TicksPerDay; }

    TimeSpan operator+(TimeSpan o) const { return {Ticks + o.Ticks}; }
    TimeSpan operator-(TimeSpan o) const { return {Ticks - o.Ticks}; }
    TimeSpan operator-() const { return {-Ticks}; }
    // Defaulting this also supplies ==, so spans compare by Ticks.
    auto operator<=>(const TimeSpan&) const = default;
};

enum class DateTimeKind { Unspecified, Utc, Local };

// A calendar instant as a tick count since 0001-01-01 00:00:00, with the kind of clock it was read from.
class DateTime {
  public:
    static constexpr std::int64_t MinTicks = 0;
    // That is 3,652,059 days of TicksPerDay, less one tick.
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999LL;  // 9999-12-31 23:59:59.9999999
    // The 719,162 days from 0001-01-01 to 1970-01-01, times TicksPerDay.
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000LL;

    // Gives 0001-01-01 00:00:00 of Unspecified kind, the same value as MinValue().
    constexpr DateTime() = default;
    // Throws std::out_of_range outside [MinTicks, MaxTicks].
    explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    // Throws std::out_of_range for a date that does not exist.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime MinValue() { return DateTime(MinTicks); }
    static DateTime MaxValue() { return DateTime(MaxTicks); }
    static DateTime UnixEpoch() { return DateTime(UnixEpochTicks, DateTimeKind::Utc); }
    // The engine's clocks.
    static DateTime UtcNow();
    static DateTime Now();

    std::int64_t Ticks() const { return ticks_; }
    DateTimeKind Kind() const { return kind_; }

    int Year() const;
    int Month() const;
    int Day() const;
    // Ticks start at a midnight and are not negative, so a division and a remainder give each
    // clock field without the calendar: at 13:45 the whole hours since the start leave 13 after %
    // 24.
    int Hour() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerHour) % 24); }
    int Minute() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerMinute) % 60); }
    int Second() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerSecond) % 60); }
    int Millisecond() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerMillisecond) % 1000); }
    DateTime Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_); }
    TimeSpan TimeOfDay() const { return {ticks_ % TimeSpan::TicksPerDay}; }
    // 0 = Sunday.
    int DayOfWeek() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerDay + 1) % 7); }

    // Each throws std::out_of_range when the result leaves the representable range.
    DateTime AddTicks(std::int64_t t) const;
    DateTime Add(TimeSpan s) const { return AddTicks(s.Ticks); }
    // Rounds to a whole millisecond before adding, unlike Add(). AddSeconds(0.0001234) is 0.1234
    // ms and adds nothing, whereas Add(TimeSpan::FromSeconds(0.0001234)) adds 1234 ticks.
    DateTime AddMilliseconds(double ms) const;
    DateTime AddSeconds(double s) const { return AddMilliseconds(s * 1000.0); }
    DateTime AddMinutes(double m) const { return AddMilliseconds(m * 60'000.0); }
    DateTime AddHours(double h) const { return AddMilliseconds(h * 3'600'000.0); }
    DateTime AddDays(double d) const { return AddMilliseconds(d * 86'400'000.0); }

    // Local and UTC through the engine's local offset.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;

    // Round-trip form: "yyyy-MM-ddTHH:mm:ss.fffffff" with "Z" for UTC.
    std::string ToIsoString() const;

    // Subtracts raw ticks: between a Local and a Utc value the result includes the local offset,
    // so bring both to one kind first.
    TimeSpan operator-(const DateTime& o) const { return {ticks_ - o.ticks_}; }
    DateTime operator+(TimeSpan s) const { return Add(s); }
    DateTime operator-(TimeSpan s) const { return AddTicks(-s.Ticks); }
    // Instants compare by ticks alone, whatever their kind.
    bool operator==(const DateTime& o) const { return ticks_ == o.ticks_; }
    // Written out rather than defaulted, since a defaulted comparison would take kind_ into
    // account too.
    std::strong_ordering operator<=>(const DateTime& o) const { return ticks_ <=> o.ticks_; }

  private:
    // Splits the day count into a date. Year(), Month() and Day() each run the whole split, so
    // code that needs all three should call this once.
    void Civil(int& year, int& month, int& day) const;

    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace engine
