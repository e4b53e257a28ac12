/*
 * Turns a plot object's kind and JSON settings into a function that later builds it on a plot.
 * PreparePlotObject finds the kind in a table, lets that kind's Prepare read and check its
 * settings, and wraps the result together with the position. The checks on kind and settings run
 * in this first step; the returned function only calls a builder with values it already holds. A
 * new kind needs a row in the table, which also feeds the list of known names in the error
 * message.
 */
#include "content/world/PlotObjects.h"

#include <array>
#include <stdexcept>
#include <string_view>

#include "content/world/ActivitySpots.h"
#include "content/world/CharacterObjects.h"
#include "content/world/EnergyFarmObjects.h"
#include "content/world/FarmObjects.h"
#include "content/world/FinishObjects.h"
#include "content/world/GuideMarkers.h"
#include "content/world/GymActivities.h"
#include "content/world/ObjectSettings.h"
#include "content/world/PenObjects.h"
#include "content/world/PickupObjects.h"
#include "content/world/StorageBuildings.h"
#include "game/activities/farms/FarmType.h"
#include "game/activities/minigames/CandyTreeType.h"
#include "game/world/animals/AnimalType.h"

namespace content {

namespace {

using Build = std::function<void(engine::Transform& ground, engine::Vector3 at, int plotId)>;

// A row of the kind table. Prepare is a plain function pointer, so the lambdas given for it cannot
// capture; what they read from the settings travels in the Build they return.
struct Kind {
    std::string_view Name;
    Build (*Prepare)(ObjectSettings& settings);
};

// This table and those below pair the spelling used in map data with the enum value, for the Enum
// reads in the kind table.
constexpr EnumName<game::FarmType> kFarmTypes[] = {{"Burger", game::FarmType::Burger},
                                                   {"Gatorade", game::FarmType::Gatorade},
                                                   {"Pizza", game::FarmType::Pizza},
                                                   {"Donut", game::FarmType::Donut},
                                                   {"Strawberry", game::FarmType::Strawberry}};
constexpr EnumName<game::CandyTreeType> kCandyTreeTypes[] = {{"GummyBear", game::CandyTreeType::GummyBear},
                                                             {"Oreo", game::CandyTreeType::Oreo},
                                                             {"JellyBean", game::CandyTreeType::JellyBean},
                                                             {"ProteinBar", game::CandyTreeType::ProteinBar},
                                                             {"Cupcake", game::CandyTreeType::Cupcake}};
constexpr EnumName<game::NavigationTutorialType> kGoalTypes[] = {
    {"Grid", game::NavigationTutorialType::Grid},
    {"Storage", game::NavigationTutorialType::Storage},
    {"EnergyCenter", game::NavigationTutorialType::EnergyCenter},
    {"Minigame", game::NavigationTutorialType::Minigame}};
constexpr EnumName<game::TutorialSourceType> kSourceTypes[] = {
    {"EnergySource", game::TutorialSourceType::EnergySource},
    {"FoodSource", game::TutorialSourceType::FoodSource},
    {"FoodCreationSource", game::TutorialSourceType::FoodCreationSource},
    {"EnergyCapacitySource", game::TutorialSourceType::EnergyCapacitySource},
    {"FoodCapacitySource", game::TutorialSourceType::FoodCapacitySource}};
constexpr EnumName<game::Sport> kSports[] = {{"Sprint", game::Sport::Sprint},
                                             {"Burpee", game::Sport::Burpee},
                                             {"SitUp", game::Sport::SitUp},
                                             {"HighPull", game::Sport::HighPull},
                                             {"Squat", game::Sport::Squat}};
constexpr EnumName<game::AnimalType> kAnimalTypes[] = {
    {"Pig", game::AnimalType::Pig},         {"Cow", game::AnimalType::Cow},
    {"Buffalo", game::AnimalType::Buffalo}, {"Gazelle", game::AnimalType::Gazelle},
    {"Sheep", game::AnimalType::Sheep},     {"Chicken", game::AnimalType::Chicken}};

// A kind without settings of its own.
template <auto BuildAt>
Build Plain(ObjectSettings&) {
    // BuildAt is a template argument, so a builder's default arguments do not apply: only
    // functions callable with just the ground and the position fit here. Since no setting is read,
    // anything besides "Position" in the data is refused by CheckAllRead.
    return [](engine::Transform& ground, engine::Vector3 at, int) { BuildAt(ground, at); };
}

// Names must be unique: the search in PreparePlotObject runs to the end, so of two equal names the
// later row would win.
const std::array kKinds = {
    Kind{"WalkingPad", &Plain<&BuildWalkingPad>},
    Kind{"BoxingBag", &Plain<&BuildBoxingBag>},
    Kind{"EnergyCenter",
         [](ObjectSettings&) -> Build {
             return [](engine::Transform& ground, engine::Vector3 at, int) {
                 BuildStorageBuilding(ground, at, game::BuildingTypes::EnergyCenter);
             };
         }},
    Kind{"SweetStorage",
         [](ObjectSettings& s) -> Build {
             StorageWorkerWays ways;
             // The value already in `ways` is passed as the fallback, so an object without this
             // setting keeps the struct's own default.
             ways.Target = s.Vector("WorkerTarget", ways.Target);
             // Capturing by copy matters: the returned function runs after `ways` and the settings
             // reader are gone.
             return [=](engine::Transform& ground, engine::Vector3 at, int) {
                 BuildStorageBuilding(ground, at, game::BuildingTypes::SweetStorage, ways);
             };
         }},
    Kind{"MeatStorage",
         [](ObjectSettings& s) -> Build {
             StorageWorkerWays ways;
             ways.FirstRoute = s.Vectors("FirstRoute", ways.FirstRoute);
             ways.SecondRoute = s.Vectors("SecondRoute", ways.SecondRoute);
             // An empty route is refused here, while the map data is being read, and not when the
             // building is built.
             if (ways.FirstRoute.empty() || ways.SecondRoute.empty())
                 throw std::invalid_argument("a meat storage's worker needs a point on each route");
             return [=](engine::Transform& ground, engine::Vector3 at, int) {
                 BuildStorageBuilding(ground, at, game::BuildingTypes::MeatStorage, ways);
             };
         }},
    Kind{"Barbell", &Plain<&BuildBarbell>},
    Kind{"RopeJump", &Plain<&BuildRopeJump>},
    Kind{"ClimbingWall", &Plain<&BuildClimbingWall>},
    Kind{"EnergyFarm", &Plain<&BuildEnergyFarm>},
    Kind{"GymMat",
         [](ObjectSettings& s) -> Build {
             const bool singleTap = s.Bool("SingleTap", false);
             return [=](engine::Transform& ground, engine::Vector3 at, int) {
                 BuildGymMat(ground, at, singleTap);
             };
         }},
    Kind{"CandyTree",
         [](ObjectSettings& s) -> Build {
             const auto type = s.Enum<game::CandyTreeType>("CandyTreeType", kCandyTreeTypes,
                                                           game::CandyTreeType::GummyBear);
             // The one kind that uses the plot id: it becomes the tree's index.
             return [=](engine::Transform& ground, engine::Vector3 at, int plotId) {
                 BuildCandyTree(ground, at, plotId, type);
             };
         }},
    Kind{"CropFarm",
         [](ObjectSettings& s) -> Build {
             const auto type = s.Enum<game::FarmType>("FarmType", kFarmTypes, game::FarmType::Burger);
             const int rows = s.Int("Rows", 3);
             const int columns = s.Int("Columns", 3);
             // Checked while reading, so a size such as 0 by 3 never reaches the builder.
             if (rows < 1 || columns < 1)
                 throw std::invalid_argument("a crop farm needs at least one row and column");
             return [=](engine::Transform& ground, engine::Vector3 at, int) {
                 BuildCropFarm(ground, at, type, rows, columns);
             };
         }},
    Kind{"AnimalPen",
         [](ObjectSettings& s) -> Build {
             // The defaults Pig and 2 repeat those in BuildAnimalPen's declaration, which do not
             // apply here because both values are passed.
             const auto type = s.Enum<game::AnimalType>("AnimalType", kAnimalTypes, game::AnimalType::Pig);
             const int troughs = s.Int("TroughCount", 2);
             if (troughs < 1) throw std::invalid_argument("a pen needs at least one trough");
             return [=](engine::Transform& ground, engine::Vector3 at, int) {
                 BuildAnimalPen(ground, at, type, troughs);
             };
         }},
    Kind{"Sportsperson",
         [](ObjectSettings& s) -> Build {
             const auto sport = s.Enum<game::Sport>("Sport", kSports, game::Sport::Sprint);
             return [=](engine::Transform& ground, engine::Vector3 at, int) {
                 BuildSportsperson(ground, at, sport);
             };
         }},
    Kind{"FinishPlace",
         [](ObjectSettings& s) -> Build {
             // No fallback is given, unlike for the end bridge below: the map data has to name
             // this plot.
             const int required = s.Int("RequiredGridId");
             const int endBridge = s.Int("EndBridgeGridId", 5851);
             return [=](engine::Transform& ground, engine::Vector3 at, int) {
                 BuildFinish(ground, at, required, endBridge);
             };
         }},
    Kind{"GuideGoal",
         [](ObjectSettings& s) -> Build {
             const auto type =
                 s.Enum<game::NavigationTutorialType>("Type", kGoalTypes, game::NavigationTutorialType::Grid);
             // Order has no fallback either, so each goal in the map data must state it.
             const int order = s.Int("Order");
             const engine::Vector3 offset = s.Vector("ArrowYOffset", {});
             return [=](engine::Transform& ground, engine::Vector3 at, int) {
                 BuildGuideGoal(ground, at, type, order, offset);
             };
         }},
    Kind{"GuideSource",
         [](ObjectSettings& s) -> Build {
             const auto type = s.Enum<game::TutorialSourceType>("Type", kSourceTypes,
                                                                game::TutorialSourceType::EnergySource);
             return [=](engine::Transform& ground, engine::Vector3 at, int) {
                 BuildGuideSource(ground, at, type);
             };
         }},
};

}  // namespace

std::string PlotObjectKindNames() {
    std::string names;
    // The separator is added only once the string holds something: "WalkingPad", then "WalkingPad,
    // BoxingBag" and so on.
    for (const Kind& kind : kKinds) names += (names.empty() ? "" : ", ") + std::string(kind.Name);
    return names;
}

PlotObjectBuild PreparePlotObject(const PlotObject& object, engine::Vector3 place) {
    const Kind* kind = nullptr;
    for (const Kind& k : kKinds)
        if (k.Name == object.Kind) kind = &k;
    // Checked before any setting is read; the message lists the known kinds so that a typing slip
    // in the data is easy to spot.
    if (!kind)
        throw std::invalid_argument("unknown kind \"" + object.Kind + "\" (known: " + PlotObjectKindNames() +
                                    ")");
    ObjectSettings settings(object.Settings);
    // Read here for every kind, so that the kinds need not handle it and CheckAllRead counts it as
    // a known setting.
    const engine::Vector3 at = settings.Vector("Position", place);
    Build build = kind->Prepare(settings);
    // Has to follow both the position and Prepare: a setting is recognised by having been read, so
    // an earlier call would reject valid ones.
    settings.CheckAllRead();
    // The result owns its builder and position and refers to neither `object` nor the settings, so
    // it may be kept after both are gone.
    return
        [build = std::move(build), at](engine::Transform& ground, int plotId) { build(ground, at, plotId); };
}

}  // namespace content
