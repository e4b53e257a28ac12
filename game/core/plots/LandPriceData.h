#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace game {

// A plot price list: id -> price, kept in the order of first appearance (a repeated id overwrites the value
// and keeps its place).
class LandPriceData {
  public:
    bool Contains(int id) const { return values_.contains(id); }
    int Get(int id) const { return values_.at(id); }
    void Set(int id, int price);
    const std::vector<int>& Ids() const { return order_; }

  private:
    std::vector<int> order_;
    std::unordered_map<int, int> values_;
};

// The "id:n" entries of a text joined by "/", empty entries skipped. Nothing when an entry lacks ":" or
// a number is not a 32-bit decimal integer; `badNumber` then tells whether it was a number that failed to
// read (as opposed to a missing ":" or a value out of range).
std::optional<LandPriceData> ParseIdValueList(std::string_view text, bool* badNumber = nullptr);

// A 32-bit decimal integer with an optional sign and leading zeros; nothing for anything else or out of
// range. `outOfRange` tells the two failures apart.
std::optional<std::int32_t> ParseInt32(std::string_view text, bool* outOfRange = nullptr);

// The text split at the separator, empty parts kept.
std::vector<std::string_view> SplitText(std::string_view text, char separator);

}  // namespace game
