/*
 * Turns a text of "id:value" entries into a price list. ParseIdValueList cuts the text at "/" and
 * each entry at ":" with SplitText, reads both halves with ParseInt32 and stores them through Set.
 * One unreadable entry discards the whole list, so a caller never gets half of it.
 */
#include "game/core/plots/LandPriceData.h"

#include <limits>

namespace game {

void LandPriceData::Set(int id, int price) {
    auto [it, inserted] = values_.insert_or_assign(id, price);
    (void)it;
    // Only a new id joins the order: setting 5, 7, then 5 again leaves 5, 7.
    if (inserted) order_.push_back(id);
}

std::vector<std::string_view> SplitText(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::optional<std::int32_t> ParseInt32(std::string_view text, bool* outOfRange) {
    if (outOfRange) *outOfRange = false;
    // Surrounding white space is accepted, as the stored lists have always been read.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // The limit is one above the 32-bit maximum, so that "-2147483648" survives until the sign
        // is applied; plain "2147483648" is rejected below. Stopping here also keeps the 64-bit
        // value from overflowing on long digit runs.
        if (value > static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1) {
            if (outOfRange) *outOfRange = true;
            return std::nullopt;
        }
    }
    if (negative) value = -value;
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        if (outOfRange) *outOfRange = true;
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

std::optional<LandPriceData> ParseIdValueList(std::string_view text, bool* badNumber) {
    if (badNumber) *badNumber = false;
    LandPriceData data;
    for (std::string_view entry : SplitText(text, '/')) {
        if (entry.empty()) continue;
        std::vector<std::string_view> parts = SplitText(entry, ':');
        // Parts after the second are ignored, so "3:40:9" stores 40 under 3.
        if (parts.size() < 2) return std::nullopt;
        bool idRange = false;
        bool valueRange = false;
        auto id = ParseInt32(parts[0], &idRange);
        auto value = ParseInt32(parts[1], &valueRange);
        if (!id || !value) {
            // "5:x" sets the flag, "5:3000000000" leaves it false.
            if (badNumber) *badNumber = !(idRange || valueRange);
            return std::nullopt;
        }
        data.Set(*id, *value);
    }
    return data;
}

}  // namespace game
