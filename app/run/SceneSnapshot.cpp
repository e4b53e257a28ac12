/*
 * Records where the avatar walks and turns the live world into the text of a top-down SVG picture.
 * SampleAvatar adds points to path_ as the game runs; Svg then reads the scene objects, the
 * controllers and the map data through the Draw helpers, which append elements to one Picture.
 * World x stays x and world z becomes minus y, so that north is up; height is dropped. The Picture
 * widens its bounds with each shape, so its document can be put together only after the last one.
 * Svg shows the world as it stands at the call, so the scene must still exist then.
 */
#include "app/run/SceneSnapshot.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string_view>
#include <type_traits>

#include "content/world/MapData.h"
#include "content/world/WorldBuilder.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Bounds.h"
#include "engine/physics/Collider.h"
#include "game/activities/farms/BaseFarmBehaviour.h"
#include "game/activities/farms/EnergyFarmBehaviour.h"
#include "game/activities/map/MapController.h"
#include "game/activities/map/MapRegion.h"
#include "game/activities/minigames/MiniGameController.h"
#include "game/activities/pens/AnimalFarmBehaviour.h"
#include "game/core/flow/GameController.h"
#include "game/core/plots/GridBehaviour.h"
#include "game/core/plots/GridController.h"
#include "game/screens/guidance/NavigationBase.h"
#include "game/screens/guidance/NavigationController.h"
#include "game/world/avatar/Player.h"
#include "game/world/buildings/BarnBuildingBehaviour.h"
#include "game/world/buildings/BuildingsTriggerBehaviour.h"
#include "game/world/workers/WorkerBehaviour.h"

namespace app {

namespace {

// Samples closer than this to the last one add nothing to the path.
constexpr float kPathStep = 0.25f;
// The side of a square plot in world units; a plot reaches half of it, 5, to each side of its
// position.
constexpr float kPlotSize = 10.0f;
// Scales only the picture's outer width and height; all coordinates inside stay in world units.
constexpr float kPixelsPerUnit = 8.0f;

// The shortest text that reads back as the same float, with a point whatever the locale. NaN and
// infinity have no SVG number, so they become 0 rather than spoil the attribute.
std::string Number(float value) {
    if (!std::isfinite(value)) return "0";
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the end pointer it returns bounds the string.
    return std::string(buffer, written.ptr);
}

// Names come from the scene's data: what would end the attribute or open markup is escaped.
std::string Escaped(std::string_view text) {
    std::string out;
    // Looks at each input character once, so the ampersands it adds are not escaped again. Bytes
    // of multi-byte UTF-8 characters match no case and pass unchanged.
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Collects SVG elements as text together with the bounds of what was drawn. Every drawing method
// has to pass its extent to Include, or the shape may fall outside the view box that Document
// derives.
class Picture {
  public:
    // Takes world coordinates, before z is negated. A NaN compares false with everything and so
    // leaves the bounds as they were.
    void Include(float x, float z) {
        minX_ = std::min(minX_, x);
        maxX_ = std::max(maxX_, x);
        minZ_ = std::min(minZ_, z);
        maxZ_ = std::max(maxZ_, z);
    }

    // SVG's y grows downwards and a rect is placed by its top edge, hence minus maxZ: a plot from
    // z 15 to 25 gets y -25 and height 10. The extra text goes in as it is, so it must be finished
    // attributes with a leading space.
    void Rect(const std::string& id, const std::string& cls, float minX, float minZ, float maxX, float maxZ,
              const std::string& extra) {
        Include(minX, minZ);
        Include(maxX, maxZ);
        body_ += "  <rect id=\"" + Escaped(id) + "\" class=\"" + cls + "\" x=\"" + Number(minX) + "\" y=\"" +
                 Number(-maxZ) + "\" width=\"" + Number(maxX - minX) + "\" height=\"" + Number(maxZ - minZ) +
                 "\"" + extra + "/>\n";
    }

    // The data-x and data-z attributes keep the world position with its sign, for readers of the
    // file; only cy is negated.
    void Circle(const std::string& id, const std::string& cls, engine::Vector3 at, float radius,
                const std::string& object, const std::string& extra = {}) {
        Include(at.x - radius, at.z - radius);
        Include(at.x + radius, at.z + radius);
        body_ += "  <circle id=\"" + Escaped(id) + "\" class=\"" + cls + "\" cx=\"" + Number(at.x) +
                 "\" cy=\"" + Number(-at.z) + "\" r=\"" + Number(radius) + "\" data-x=\"" + Number(at.x) +
                 "\" data-z=\"" + Number(at.z) + "\" data-object=\"" + Escaped(object) + "\"" + extra +
                 "/>\n";
    }

    // Each edge is a move and a line of its own, so the edges may come in any order and need not
    // join up.
    void Edges(const std::string& id, const std::string& cls,
               const std::vector<std::pair<engine::Vector3, engine::Vector3>>& edges) {
        std::string d;
        for (const auto& [from, to] : edges) {
            Include(from.x, from.z);
            Include(to.x, to.z);
            if (!d.empty()) d += ' ';
            d += "M" + Number(from.x) + "," + Number(-from.z) + " L" + Number(to.x) + "," + Number(-to.z);
        }
        body_ += "  <path id=\"" + id + "\" class=\"" + cls + "\" d=\"" + d + "\"/>\n";
    }

    // Joins the points in the order given; without points no element is written at all.
    void Line(const std::string& id, const std::string& cls, const std::vector<engine::Vector3>& points) {
        if (points.empty()) return;
        std::string list;
        for (const engine::Vector3& p : points) {
            Include(p.x, p.z);
            if (!list.empty()) list += ' ';
            list += Number(p.x) + "," + Number(-p.z);
        }
        body_ += "  <polyline id=\"" + id + "\" class=\"" + cls + "\" points=\"" + list + "\"/>\n";
    }

    // A numbered id for the n-th element of a kind.
    std::string Next(const std::string& kind) { return kind + "-" + std::to_string(++counts_[kind]); }

    std::string Document() const {
        // The bounds start inverted, so this holds until the first Include. An empty picture then
        // gets a 1 by 1 view box instead of sizes computed from the extreme float values.
        const bool empty = minX_ > maxX_;
        const float margin = 5.0f;
        // The top of the view box comes from maxZ, because z is negated. With only a plot from 0
        // to 10 on both axes, x is -5, y is -15, and width and height are 20, shown at 160 pixels.
        const float x = empty ? 0.0f : minX_ - margin, y = empty ? 0.0f : -maxZ_ - margin;
        const float w = empty ? 1.0f : maxX_ - minX_ + 2 * margin,
                    h = empty ? 1.0f : maxZ_ - minZ_ + 2 * margin;
        std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" + Number(x) + " " + Number(y) + " " +
               Number(w) + " " + Number(h) + "\" width=\"" + Number(w * kPixelsPerUnit) + "\" height=\"" +
               Number(h * kPixelsPerUnit) + "\">\n";
        // The class names have to match those the Draw helpers pass. Stroke widths and dashes are
        // in world units, like the view box. The inactive class sets only the opacity, so it
        // combines with any kind's colours.
        svg +=
            "  <style>\n"
            "    .plot { stroke: #555; stroke-width: 0.2; }\n"
            "    .open { fill: #9bd37a; }\n"
            "    .closed { fill: #d9d2c0; }\n"
            "    .region { fill: none; stroke-width: 0.6; stroke-dasharray: 2 1; }\n"
            "    .unlocked { stroke: #2a7ab8; }\n"
            "    .locked { stroke: #b83a2a; }\n"
            "    .activity { fill: #f0a030; }\n"
            "    .farm, .energy-farm, .pen { fill: #6a9a3a; }\n"
            "    .barn, .building { fill: #8a5a3a; }\n"
            "    .worker { fill: #3a6ab8; }\n"
            "    .avatar { fill: #d02080; }\n"
            "    .path, .route { fill: none; stroke-width: 0.3; }\n"
            "    .path { stroke: #d02080; }\n"
            "    .route { stroke: #2080d0; stroke-dasharray: 1 0.5; }\n"
            "    .guide { fill: none; stroke: #2080d0; stroke-width: 0.5; }\n"
            "    .inactive { opacity: 0.35; }\n"
            "  </style>\n";
        return svg + body_ + "</svg>\n";
    }

  private:
    // Inverted limits, so that the first Include sets all four bounds whatever its values.
    float minX_ = std::numeric_limits<float>::max(), maxX_ = std::numeric_limits<float>::lowest();
    float minZ_ = std::numeric_limits<float>::max(), maxZ_ = std::numeric_limits<float>::lowest();
    // Elements in the order drawn, which is also the order SVG paints them: later ones cover
    // earlier ones.
    std::string body_;
    // The last number given per kind; a new kind starts from 0, so its first id ends in 1.
    std::map<std::string, int> counts_;
};

// What is switched off (on a closed plot, or not hired yet) is drawn too, marked as such.
std::string Class(const std::string& kind, const engine::SceneObject& object) {
    return object.ActiveInHierarchy() ? kind : kind + " inactive";
}

// Null until there is a game controller with a player, so callers have to check.
game::Player* Avatar() {
    auto* controller = game::GameController::IsInstantiated() ? game::GameController::Instance() : nullptr;
    return controller ? controller->Player() : nullptr;
}

void DrawPlots(Picture& picture) {
    auto grids = engine::SceneObject::FindObjectsOfType<game::GridBehaviour>(true);
    // In id order, so that the same world draws the same text.
    std::sort(grids.begin(), grids.end(),
              [](game::GridBehaviour* a, game::GridBehaviour* b) { return a->Id() < b->Id(); });
    for (game::GridBehaviour* grid : grids) {
        const engine::Vector3 at = grid->GetTransform().Position();
        const float half = kPlotSize / 2;
        const std::string id = std::to_string(grid->Id());
        picture.Rect("plot-" + id, grid->IsOpen() ? "plot open" : "plot closed", at.x - half, at.z - half,
                     at.x + half, at.z + half, " data-id=\"" + id + "\"");
    }
}

// A region's border: every edge of its plots that no other plot of the region shares.
void DrawRegions(Picture& picture) {
    // Stays empty without a map controller. Lock states come from the running game, while the
    // regions' shapes below come from the map data, so borders can be drawn either way.
    std::map<int, bool> unlocked;
    if (game::MapController::IsInstantiated())
        for (const auto& region : game::MapController::Instance()->MapRegions)
            if (region) unlocked[region->RegionID()] = region->IsUnlocked();
    // Ordered containers keep the regions and their edges in id order, which makes the text
    // repeatable.
    std::map<int, std::set<int>> members;
    for (const content::PlotRow& plot : content::MainSceneMap().Plots) members[plot.Region].insert(plot.Id);
    const float half = kPlotSize / 2;
    for (const auto& [region, plots] : members) {
        std::vector<std::pair<engine::Vector3, engine::Vector3>> edges;
        // A region of just plots 505 and 506 loses the side between them, the east of one and the
        // west of the other, and keeps six edges.
        for (int id : plots) {
            const engine::Vector3 c = game::GridController::CalculateWorldPosition(id);
            const float w = c.x - half, e = c.x + half, s = c.z - half, n = c.z + half;
            // Neighbours are id + 100 (north), id - 100 (south), id + 1 (east) and id - 1 (west).
            if (!plots.count(id + 100)) edges.push_back({{w, 0, n}, {e, 0, n}});
            if (!plots.count(id - 100)) edges.push_back({{w, 0, s}, {e, 0, s}});
            if (!plots.count(id + 1)) edges.push_back({{e, 0, s}, {e, 0, n}});
            if (!plots.count(id - 1)) edges.push_back({{w, 0, s}, {w, 0, n}});
        }
        // A region the controller does not list counts as locked.
        const auto it = unlocked.find(region);
        const bool open = it != unlocked.end() && it->second;
        picture.Edges("region-" + std::to_string(region), open ? "region unlocked" : "region locked", edges);
    }
}

void DrawActivities(Picture& picture) {
    constexpr std::string_view tags[] = {
        game::MiniGameController::_walkingPadTag, game::MiniGameController::_candyTreeTag,
        game::MiniGameController::_boxingTag,     game::MiniGameController::_barbellTag,
        game::MiniGameController::_ropeJumpTag,   game::MiniGameController::_gymCenterTag,
        game::MiniGameController::_wallClimbTag,
    };
    // The spots are tagged triggers; those on closed plots are switched off and drawn as such.
    const auto triggers = engine::SceneObject::FindObjectsOfType<engine::Collider>(true);
    // The colliders are searched for once and filtered per tag; ids count separately for each tag.
    for (std::string_view tag : tags) {
        const std::string kind(tag);
        std::set<const engine::SceneObject*> drawn;
        for (engine::Collider* trigger : triggers) {
            const engine::SceneObject& spot = trigger->Object();
            // One object can carry several colliders, and the set lets only the first of them draw
            // its spot. The id is taken after this test, so skipped colliders leave no gaps in the
            // numbers.
            if (spot.Tag() != tag || !drawn.insert(&spot).second) continue;
            picture.Circle(picture.Next("activity-" + kind), Class("activity", spot),
                           spot.GetTransform().Position(), 1.5f, spot.Name(), " data-kind=\"" + kind + "\"");
        }
    }
}

// Every component of the type, as a circle of the kind.
template <class T>
void DrawAll(Picture& picture, const std::string& kind, float radius) {
    for (T* component : engine::SceneObject::FindObjectsOfType<T>(true)) {
        // Crop farms: every farm base that is not an energy-drink farm.
        if constexpr (std::is_same_v<T, game::BaseFarmBehaviour>)
            if (dynamic_cast<game::EnergyFarmBehaviour*>(component)) continue;
        engine::SceneObject& object = component->Object();
        picture.Circle(picture.Next(kind), Class(kind, object), object.GetTransform().Position(), radius,
                       object.Name());
    }
}

void DrawGuide(Picture& picture) {
    // Without a navigation controller there is no guide to draw.
    if (!game::NavigationController::IsInstantiated()) return;
    game::NavigationController* guide = game::NavigationController::Instance();
    game::NavigationBase* navigation = guide ? guide->CurrentNavigation() : nullptr;
    if (!guide->IsEnabled() || !navigation) return;
    const engine::Vector3 target = navigation->GetTargetPosition();
    std::vector<engine::Vector3> route;
    auto* controller = game::GameController::IsInstantiated() ? game::GameController::Instance() : nullptr;
    game::GridController* grids = controller ? controller->GridController.Get() : nullptr;
    // The route runs through the centres of the path's plots. A cell without a plot object is left
    // out, and the line goes straight on to the next one.
    if (grids && navigation->CurrentPath)
        for (const game::GridCell& cell : *navigation->CurrentPath)
            if (game::GridBehaviour* grid = grids->GetGridBehaviour(cell))
                route.push_back(grid->GetTransform().Position());
    // With no path the route is empty and Line writes nothing, so the target's ring stands alone.
    picture.Line("guide-route", "route", route);
    picture.Circle("guide-target", "guide", target, 2.0f, "guide target");
}

}  // namespace

// Meant to be called again and again while the game runs; does nothing while there is no avatar.
// The first position is kept unconditionally.
void SceneSnapshot::SampleAvatar() {
    game::Player* avatar = Avatar();
    if (!avatar) return;
    const engine::Vector3 at = avatar->GetTransform().Position();
    if (!path_.empty()) {
        const engine::Vector3 last = path_.back();
        // Measured on the ground from the last point kept, not from the last call, so slow walking
        // is not lost: at 0.1 a call, the third call is 0.3 away and is kept.
        if (std::hypot(at.x - last.x, at.z - last.z) < kPathStep) return;
    }
    path_.push_back(at);
}

// The order of the calls is the paint order: plots lie at the bottom, the markers above them and
// the avatar on top.
std::string SceneSnapshot::Svg() const {
    Picture picture;
    DrawPlots(picture);
    DrawRegions(picture);
    DrawActivities(picture);
    DrawAll<game::EnergyFarmBehaviour>(picture, "energy-farm", 2.0f);
    DrawAll<game::BaseFarmBehaviour>(picture, "farm", 2.0f);
    DrawAll<game::AnimalFarmBehaviour>(picture, "pen", 2.0f);
    DrawAll<game::BarnBuildingBehaviour>(picture, "barn", 2.0f);
    DrawAll<game::BuildingsTriggerBehaviour>(picture, "building", 2.0f);
    DrawAll<game::WorkerBehaviour>(picture, "worker", 0.8f);
    DrawGuide(picture);
    // A copy, since the method is const: drawing the picture leaves the recorded samples as they
    // are.
    std::vector<engine::Vector3> path = path_;
    if (game::Player* avatar = Avatar()) {
        const engine::Vector3 at = avatar->GetTransform().Position();
        // The avatar may stand less than kPathStep from the last sample; adding its present
        // position makes the path end exactly at its circle. Without an avatar neither path nor
        // circle is drawn, even if samples exist.
        path.push_back(at);
        picture.Line("avatar-path", "path", path);
        picture.Circle("avatar", "avatar", at, 1.0f, avatar->Object().Name());
    }
    return picture.Document();
}

}  // namespace app
