#pragma once

#include <vector>

namespace content {

// What can stand on a plot.
enum class PlotSpot {
    WalkingPad,
    BoxingBag,
    CandyTree,
    EnergyCenter,
    Barbell,
    GymMat,
    RopeJump,
    ClimbingWall,
    CropFarm,
    EnergyFarm,
    AnimalPen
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
    std::vector<PlotSpot> Spots = {};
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

// The shipped game's plots.
const std::vector<PlotRow>& ShippedPlots();

}  // namespace content
