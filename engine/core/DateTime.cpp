/*
 * Converts between calendar dates and tick counts and does the arithmetic on them. The constructor
 * from date fields turns a date into days and then ticks; Civil() goes the other way and serves
 * Year(), Month(), Day() and ToIsoString(). Additions end in AddTicks(), which throws outside the
 * range, while the UTC and local conversions clamp to it instead.
 */
#include "engine/core/DateTime.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Time.h"

namespace engine {
namespace {
bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}
int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}
// Days from 0001-01-01 to the given date (proleptic Gregorian).
std::int64_t DaysFromCivil(int y, int m, int d) {
    // Whole years before y, plus a leap day per 4 years, less one per century, plus one per 400
    // years. For 1970-01-01, yy is 1969: 718685 + 492 - 19 + 4 = 719162 days.
    std::int64_t yy = y - 1;
    std::int64_t days = yy * 365 + yy / 4 - yy / 100 + yy / 400;
    for (int i = 1; i < m; ++i) days += DaysInMonth(y, i);
    return days + d - 1;
}
}  // namespace

TimeSpan TimeSpan::FromSeconds(double s) {
    return FromMilliseconds(s * 1000.0);
}

TimeSpan TimeSpan::FromMilliseconds(double ms) {
    double ticks = std::round(ms * static_cast<double>(TicksPerMillisecond));
    // The negated test rejects NaN too; the bounds lie just inside the int64 range, so the cast
    // below is defined.
    if (!(ticks > -9.2e18 && ticks < 9.2e18))
        throw std::overflow_error("TimeSpan overflowed because the duration is too long.");
    return {static_cast<std::int64_t>(ticks)};
}

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {
    if (ticks < MinTicks || ticks > MaxTicks)
        throw std::out_of_range("Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.");
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : kind_(kind) {
    // month is tested before DaysInMonth() uses it as an index.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        throw std::out_of_range("Year, Month, and Day parameters describe an un-representable DateTime.");
    ticks_ = DaysFromCivil(year, month, day) * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour +
             minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond +
             millisecond * TimeSpan::TicksPerMillisecond;
}

DateTime DateTime::UtcNow() {
    return Time::UtcNow();
}
DateTime DateTime::Now() {
    return Time::Now();
}

void DateTime::Civil(int& year, int& month, int& day) const {
    std::int64_t n = ticks_ / TimeSpan::TicksPerDay;
    std::int64_t y400 = n / 146097;
    n -= y400 * 146097;
    std::int64_t y100 = n / 36524;
    // A 400-year block is one day longer than four centuries, so its last day divides to 4. For
    // 2000-12-31, n is 146096 and 146096 / 36524 = 4; held at 3, the rest works out as zero-based
    // day 365 of 2000. y1 is held at 3 below for the last day of a leap year in the same way.
    if (y100 == 4) y100 = 3;
    n -= y100 * 36524;
    std::int64_t y4 = n / 1461;
    n -= y4 * 1461;
    std::int64_t y1 = n / 365;
    if (y1 == 4) y1 = 3;
    n -= y1 * 365;
    year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    month = 1;
    while (n >= DaysInMonth(year, month)) {
        n -= DaysInMonth(year, month);
        ++month;
    }
    day = static_cast<int>(n + 1);
}

int DateTime::Year() const {
    int y, m, d;
    Civil(y, m, d);
    return y;
}
int DateTime::Month() const {
    int y, m, d;
    Civil(y, m, d);
    return m;
}
int DateTime::Day() const {
    int y, m, d;
    Civil(y, m, d);
    return d;
}

DateTime DateTime::AddTicks(std::int64_t t) const {
    // A large positive t is compared through MaxTicks - t, because ticks_ + t could itself
    // overflow.
    if ((t > 0 && ticks_ > MaxTicks - t) || (t < 0 && ticks_ < MinTicks - t))
        throw std::out_of_range("The added or subtracted value results in an un-representable DateTime.");
    return DateTime(ticks_ + t, kind_);
}

DateTime DateTime::AddMilliseconds(double ms) const {
    double rounded = std::round(ms);
    // The bound is the length of years 1 to 9999 in milliseconds, which keeps the product below
    // within int64; NaN fails the test as well.
    if (!(rounded > -315537897600000.0 && rounded < 315537897600000.0))
        throw std::out_of_range("The added or subtracted value results in an un-representable DateTime.");
    return AddTicks(static_cast<std::int64_t>(rounded) * TimeSpan::TicksPerMillisecond);
}

DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    // An Unspecified time is taken as local here, but as UTC in ToLocalTime().
    std::int64_t t = ticks_ - Time::LocalOffset().Ticks;
    if (t < MinTicks) t = MinTicks;
    if (t > MaxTicks) t = MaxTicks;
    return DateTime(t, DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    std::int64_t t = ticks_ + Time::LocalOffset().Ticks;
    if (t < MinTicks) t = MinTicks;
    if (t > MaxTicks) t = MaxTicks;
    return DateTime(t, DateTimeKind::Local);
}

std::string DateTime::ToIsoString() const {
    int y, m, d;
    Civil(y, m, d);
    char buf[48];
    // The ticks within the second are zero-padded to seven digits, so 1 ms (10,000 ticks) prints
    // as .0010000. Local and Unspecified times get no suffix and read alike.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld%s", y, m, d, Hour(), Minute(),
                  Second(), static_cast<long long>(ticks_ % TimeSpan::TicksPerSecond),
                  kind_ == DateTimeKind::Utc ? "Z" : "");
    return buf;
}

}  // namespace engine
