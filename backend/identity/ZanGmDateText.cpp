/*
 * Writes a date as fixed-width English text and reads such text back more leniently. Parse treats
 * its view as a cursor: each Take cuts a run of one character class off the front, so the order of
 * the calls is the grammar, and anything left at the end makes the text invalid. Both directions
 * share one month table.
 */
#include "backend/identity/ZanGmDateText.h"

#include <array>
#include <stdexcept>

#include "engine/text/Ascii.h"

namespace ZantraGM {
namespace {

constexpr std::array<std::string_view, 12> kMonths{"January",   "February", "March",    "April",
                                                   "May",       "June",     "July",     "August",
                                                   "September", "October",  "November", "December"};

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Reads a run of characters that pass the test; empty when none.
template <class Test>
std::string_view Take(std::string_view& text, Test test) {
    std::size_t n = 0;
    while (n < text.size() && test(text[n])) ++n;
    std::string_view run = text.substr(0, n);
    text.remove_prefix(n);
    return run;
}

// Has no overflow check. Parse tests the lengths first, so at most four digits arrive here.
int Number(std::string_view digits) {
    int value = 0;
    for (char c : digits) value = value * 10 + (c - '0');
    return value;
}

}  // namespace

std::string ZanGmDateText::Format(const engine::DateTime& dateTime) {
    const int day = dateTime.Day();
    const int year = dateTime.Year();
    std::string text;
    text += static_cast<char>('0' + day / 10);
    text += static_cast<char>('0' + day % 10);
    text += ' ';
    text += kMonths[static_cast<std::size_t>(dateTime.Month() - 1)];
    text += ' ';
    // Takes the digits from the thousands down and keeps leading zeros: 987 gives 0, 9, 8, 7, and
    // Parse accepts only four-digit years.
    for (int divisor = 1000; divisor > 0; divisor /= 10) text += static_cast<char>('0' + year / divisor % 10);
    return text;
}

std::optional<engine::DateTime> ZanGmDateText::Parse(std::string_view text) {
    Take(text, IsBlank);
    const std::string_view day = Take(text, IsDigit);
    // The blank after the day is consumed inside this test and is required, so "5March 2024" ends
    // here.
    if (day.empty() || day.size() > 2 || Take(text, IsBlank).empty()) return std::nullopt;
    const std::string_view monthName = Take(text, IsLetter);
    if (Take(text, IsBlank).empty()) return std::nullopt;
    const std::string_view year = Take(text, IsDigit);
    Take(text, IsBlank);
    if (year.size() != 4 || !text.empty()) return std::nullopt;

    int month = 0;
    for (std::size_t i = 0; i < kMonths.size() && month == 0; ++i) {
        // A short name must be exactly the first three letters: "Sep" matches, "Sept" fits neither
        // form.
        if (engine::Ascii::EqualsIgnoringCase(monthName, kMonths[i]) ||
            engine::Ascii::EqualsIgnoringCase(monthName, kMonths[i].substr(0, 3)))
            month = static_cast<int>(i) + 1;
    }
    if (month == 0) return std::nullopt;
    // The digit counts alone let 31 February through; the constructor's out_of_range is what turns
    // such a date into no result.
    try {
        return engine::DateTime(Number(year), month, Number(day));
    } catch (const std::out_of_range&) {
        return std::nullopt;
    }
}

}  // namespace ZantraGM
