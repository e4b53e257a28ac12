#pragma once

#include <functional>
#include <string>

#include "content/world/PlotTable.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

namespace content {

// Builds one plot object on the plot's ground.
using PlotObjectBuild = std::function<void(engine::Transform& ground, int plotId)>;

// Reads an object's kind and settings and returns what builds it, placed at its "Position" setting on the
// ground or else at `place`. Throws std::invalid_argument for an unknown kind, an unknown setting or a
// setting of the wrong type or value, so bad map data is refused before any scene is built.
//
// Kinds and their settings (the defaults in brackets): WalkingPad, BoxingBag, EnergyCenter, Barbell,
// RopeJump, ClimbingWall, EnergyFarm; SweetStorage (WorkerTarget [0, 0, -4], from the building, where its
// candy worker walks); MeatStorage (FirstRoute [[4, 0, 0], [4, 0, -4]], SecondRoute [[-4, 0, 0], [-4, 0,
// -4]], its meat worker's two routes from the building, a point each at least); GymMat (SingleTap [false]);
// CandyTree (CandyTreeType [GummyBear]; one tree per plot, its saved count keyed by the plot's id); CropFarm
// (FarmType [Burger], Rows [3], Columns [3]); AnimalPen (AnimalType [Pig], TroughCount [2]); Sportsperson
// (Sport [Sprint] of Sprint, Burpee, SitUp, HighPull, Squat); FinishPlace (RequiredGridId, the plot that
// opens the journey's end; EndBridgeGridId [5851], the plot whose opening sends the bodyguard to the pier;
// one per map); the guide's markers, listed after the plot's activity: GuideGoal (Type [Grid] of Grid,
// Storage, EnergyCenter, Minigame; Order, required; ArrowYOffset [0, 0, 0]) and GuideSource (Type
// [EnergySource] of EnergySource, FoodSource, FoodCreationSource, EnergyCapacitySource, FoodCapacitySource);
// see GuideMarkers.h.
PlotObjectBuild PreparePlotObject(const PlotObject& object, engine::Vector3 place);

// The kind names a plot object may carry, for messages.
std::string PlotObjectKindNames();

}  // namespace content
