/*
 * Converts between a date and fixed month-first text without using the locale. Parse moves one
 * position through the text with ReadNumber and Expect, which advance only over characters they
 * accept, then checks the ranges and leaves the calendar to the DateTime constructor.
 */
#include "ads/controller/InvariantDateText.h"

#include <cstdio>
#include <stdexcept>

namespace ZantraAds {
namespace {

// Reads 1 to maxDigits decimal digits at pos.
bool ReadNumber(std::string_view text, std::size_t& pos, std::size_t maxDigits, int& value) {
    // Digits beyond the limit are left for the next check: in "123/" a two-digit read takes 12,
    // and Expect then fails on the 3.
    const std::size_t start = pos;
    value = 0;
    while (pos < text.size() && pos - start < maxDigits && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos] - '0');
        ++pos;
    }
    return pos > start;
}

bool Expect(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

std::string InvariantDateText::Format(const engine::DateTime& dateTime) {
    // A four-digit year gives 19 characters and the terminator, which fits.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d %02d:%02d:%02d", dateTime.Month(), dateTime.Day(),
                  dateTime.Year(), dateTime.Hour(), dateTime.Minute(), dateTime.Second());
    return buffer;
}

std::optional<engine::DateTime> InvariantDateText::Parse(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);

    std::size_t pos = 0;
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
    if (!ReadNumber(text, pos, 2, month) || !Expect(text, pos, '/')) return std::nullopt;
    if (!ReadNumber(text, pos, 2, day) || !Expect(text, pos, '/')) return std::nullopt;
    const std::size_t yearStart = pos;
    // Exactly four digits: "1/2/24" is refused here, and in "1/2/20245" the leftover 5 fails the
    // blank test below.
    if (!ReadNumber(text, pos, 4, year) || pos - yearStart != 4) return std::nullopt;
    if (pos < text.size()) {
        if (!IsBlank(text[pos])) return std::nullopt;
        while (pos < text.size() && IsBlank(text[pos])) ++pos;
        if (!ReadNumber(text, pos, 2, hour) || !Expect(text, pos, ':')) return std::nullopt;
        if (!ReadNumber(text, pos, 2, minute)) return std::nullopt;
        // Seconds may be missing and then stay 0, so "1/2/2024 7:05" reads as 07:05:00.
        if (pos < text.size() && (!Expect(text, pos, ':') || !ReadNumber(text, pos, 2, second)))
            return std::nullopt;
        if (pos != text.size()) return std::nullopt;
    }
    if (year < 1 || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    // Month and day have not been range-checked yet; the constructor throws for dates such as
    // 02/30, which becomes an empty result.
    try {
        return engine::DateTime(year, month, day, hour, minute, second, 0, engine::DateTimeKind::Utc);
    } catch (const std::out_of_range&) {
        return std::nullopt;
    }
}

}  // namespace ZantraAds
