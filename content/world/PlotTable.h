#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace content {

// One scene object standing on a plot: its kind ("CandyTree", "CropFarm", ...; see PlotObjects.h) and the
// settings in which it differs from the kind's defaults, as the map data gives them.
struct PlotObject {
    std::string Kind;
    nlohmann::json Settings = nlohmann::json::object();
};

// One land plot of a world: what the scene editor would set on it. Fields left at their defaults keep the
// plot's own defaults.
struct PlotRow {
    int Id = 0;
    // Energy still to pay.
    float Price = 0.0f;
    // The map region the plot belongs to.
    int Region = 1;
    // Placed on the plot's ground, so they appear with the plot.
    std::vector<PlotObject> Objects = {};
    // Bought with rewarded adverts instead of energy.
    bool Rewarded = false;
    float RequiredRewardedAmount = 0.0f;
    // Opened plots needed before the plot is offered.
    int PreRequiredGridAmount = 0;
    // A plot that must be open before this one is offered.
    int RequiredGridId = 0;
    // Plots opened together with this one.
    std::vector<int> LinkedGridIds = {};
};

// The shipped game's plots, from the shipped map file (MapData.h).
const std::vector<PlotRow>& ShippedPlots();

}  // namespace content
