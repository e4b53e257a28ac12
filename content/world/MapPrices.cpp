/*
 * Turns plot rows into one line of sorted id and price pairs.
 */
#include "content/world/MapPrices.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace content {

std::string LandPriceList(std::span<const PlotRow> plots) {
    std::vector<std::pair<int, long long>> prices;
    for (const PlotRow& plot : plots) {
        if (plot.Rewarded) continue;
        constexpr long long top = std::numeric_limits<int>::max();
        const double price = std::round(static_cast<double>(plot.Price));
        // Compared as a double before the cast, because casting a value too large for long long is
        // undefined.
        prices.emplace_back(plot.Id, price >= static_cast<double>(top) ? top : static_cast<long long>(price));
    }
    std::sort(prices.begin(), prices.end());
    std::string list;
    // Plot 7 at 12.5 and plot 3 at 40 give 3:40/7:13.
    for (const auto& [id, price] : prices) {
        if (!list.empty()) list += '/';
        list += std::to_string(id) + ":" + std::to_string(price);
    }
    return list;
}

}  // namespace content
