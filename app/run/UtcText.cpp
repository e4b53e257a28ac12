/*
 * Reads a UTC time strictly from left to right. The helpers share one position and move it only on
 * a match, the first mismatch ends the parse without a value, and the DateTime constructor has the
 * last word on whether the numbers form a real time.
 */
#include "app/run/UtcText.h"

#include <stdexcept>

namespace app {

namespace {

// Exactly `count` decimal digits at `at`, advancing it.
std::optional<int> Digits(std::string_view text, std::size_t& at, std::size_t count) {
    if (at + count > text.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text[at + i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    at += count;
    return value;
}

bool Expect(std::string_view text, std::size_t& at, char c) {
    if (at >= text.size() || text[at] != c) return false;
    ++at;
    return true;
}

bool IsZeroOffset(std::string_view rest) {
    return rest == "Z" || rest == "z" || rest == "+00:00" || rest == "+0000" || rest == "+00";
}

}  // namespace

std::optional<engine::DateTime> ParseUtcTime(std::string_view text) {
    std::size_t at = 0;
    const auto year = Digits(text, at, 4);
    if (!year || !Expect(text, at, '-')) return std::nullopt;
    const auto month = Digits(text, at, 2);
    if (!month || !Expect(text, at, '-')) return std::nullopt;
    const auto day = Digits(text, at, 2);
    // A failed Expect leaves the position alone, so the second try looks at the same character.
    if (!day || !(Expect(text, at, 'T') || Expect(text, at, 't'))) return std::nullopt;
    const auto hour = Digits(text, at, 2);
    if (!hour || !Expect(text, at, ':')) return std::nullopt;
    const auto minute = Digits(text, at, 2);
    if (!minute || !Expect(text, at, ':')) return std::nullopt;
    const auto second = Digits(text, at, 2);
    if (!second) return std::nullopt;

    std::int64_t fractionTicks = 0;
    if (Expect(text, at, '.')) {
        // Each digit is worth a tenth of the one before: ".25" adds 2 tenths and 5 hundredths of
        // TicksPerSecond.
        std::int64_t scale = engine::TimeSpan::TicksPerSecond;
        std::size_t digits = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            if (++digits > 7) return std::nullopt;
            scale /= 10;
            fractionTicks += (text[at] - '0') * scale;
            ++at;
        }
        if (digits == 0) return std::nullopt;
    }
    // The whole rest must be the offset, so text after the "Z" is refused too.
    if (!IsZeroOffset(text.substr(at))) return std::nullopt;

    // Digits checks only the form: "2023-02-30T00:00:00Z" gets this far and fails in the
    // constructor.
    try {
        const engine::DateTime whole(*year, *month, *day, *hour, *minute, *second, 0,
                                     engine::DateTimeKind::Utc);
        return engine::DateTime(whole.Ticks() + fractionTicks, engine::DateTimeKind::Utc);
    } catch (const std::out_of_range&) {
        return std::nullopt;
    }
}

}  // namespace app
