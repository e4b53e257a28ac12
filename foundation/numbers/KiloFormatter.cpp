#include "foundation/numbers/KiloFormatter.h"

#include "engine/text/NumberFormat.h"

namespace Game::Scripts::Helpers::Extensions {
namespace {

std::string CommasToPoints(std::string text) {
    for (char& ch : text)
        if (ch == ',') ch = '.';
    return text;
}

// A magnitude of a thousand or more. Working on the magnitude lets the smallest value of either width
// show as the negation of its magnitude, which the width itself cannot hold.
std::string Scaled(std::uint64_t num, bool wide) {
    std::uint64_t divisor;
    char letter;
    if (num <= 999999ULL) {
        divisor = 1000ULL;
        letter = 'K';
    } else if (num <= 999999999ULL) {
        divisor = 1000000ULL;
        letter = 'M';
    } else if (!wide || num <= 999999999999ULL) {
        divisor = 1000000000ULL;
        letter = 'B';
    } else {
        divisor = 1000000000000ULL;
        letter = 'T';
    }
    // floor(num / divisor × 10) / 10, exactly: tenths of the unit, cut.
    const std::uint64_t tenths = num / (divisor / 10);
    const engine::DecimalDigits x = engine::DecimalDigits::FromScaledDigits(std::to_string(tenths), 1, false);
    return CommasToPoints(engine::NumberFormat::OptionalDecimals(x, 1, engine::Culture::Current()) + letter);
}

std::string Format(std::int64_t num, bool wide) {
    if (num < 1000) {
        if (num <= -10000) {
            const std::uint64_t magnitude = static_cast<std::uint64_t>(-(num + 1)) + 1;
            return "-" + Scaled(magnitude, wide);
        }
        const std::uint64_t magnitude =
            num < 0 ? static_cast<std::uint64_t>(-num) : static_cast<std::uint64_t>(num);
        return CommasToPoints(engine::NumberFormat::Grouped(
            engine::DecimalDigits::FromInteger(magnitude, num < 0), 0, engine::Culture::Current()));
    }
    return Scaled(static_cast<std::uint64_t>(num), wide);
}

}  // namespace

std::string KiloFormatter::KiloFormat(std::int32_t num) {
    return Format(num, false);
}
std::string KiloFormatter::KiloFormat(std::int64_t num) {
    return Format(num, true);
}

}  // namespace Game::Scripts::Helpers::Extensions
