#pragma once

#include <span>
#include <string>

#include "content/world/PlotTable.h"

namespace content {

// The map's prices as the game's default plot price list ("id:price" joined by "/", ids ascending): the
// list the game merges into the saved prices at start and restores at a journey's reset, so that a plot
// costs what the map says. Plots bought with adverts have no energy price and are left out; a price is
// rounded to whole energy, and one beyond the list's range stands at its top.
std::string LandPriceList(std::span<const PlotRow> plots);

}  // namespace content
