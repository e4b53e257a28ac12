/*
 * Gives the map's regions their card pictures and a flat trigger box spanning the plots whose
 * Region matches. The plot rows are scanned once per region, growing a rectangle on x and z that
 * then sets the region object's position and box size. World positions come from the grid
 * controller, so the rows supply only ids and region numbers.
 */
#include "content/world/MapObjects.h"

#include <algorithm>
#include <limits>
#include <string>

#include "content/world/WorldLayers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Graphic.h"
#include "game/activities/map/MapController.h"
#include "game/activities/map/MapRegion.h"
#include "game/core/config/GameConfig.h"
#include "game/core/plots/GridController.h"

namespace content {

namespace {

// Above anything the avatar stands on or under, below the ray's reach.
constexpr float kBoxHeight = 30.0f;
constexpr float kBoxThickness = 1.0f;

// The id is part of the sprite names: region 3 gets MapRegion3 and MapRegionContent3.
void DressRecord(game::MapRegionData& record, int regionId) {
    const std::string id = std::to_string(regionId);
    record.RegionMapSprite = engine::Sprite::Create("MapRegion" + id, {512.0f, 512.0f});
    record.ContentSprite = engine::Sprite::Create("MapRegionContent" + id, {512.0f, 128.0f});
}

}  // namespace

void BuildMapRegionAreas(game::MapController& map, std::span<const PlotRow> plots) {
    constexpr float half = game::GameConfig::GridDistance / 2.0f;
    for (const engine::Ref<game::MapRegion>& ref : map.MapRegions) {
        game::MapRegion* region = ref.Get();
        if (!region) continue;
        // Read from the scene data: a region built in this scene makes its own copy only when it wakes. One
        // already awake gets the pictures on its copy too.
        const int regionId = region->_mapRegionData.RegionID;
        DressRecord(region->_mapRegionData, regionId);
        DressRecord(region->GetMapRegionData(), regionId);
        // The bounds start inverted, so the first matching plot replaces both ends, and a region
        // no plot matches is still inverted afterwards.
        float minX = std::numeric_limits<float>::max(), minZ = minX;
        float maxX = std::numeric_limits<float>::lowest(), maxZ = maxX;
        for (const PlotRow& plot : plots) {
            if (plot.Region != regionId) continue;
            const engine::Vector3 at = game::GridController::CalculateWorldPosition(plot.Id);
            minX = std::min(minX, at.x - half);
            maxX = std::max(maxX, at.x + half);
            minZ = std::min(minZ, at.z - half);
            maxZ = std::max(maxZ, at.z + half);
        }
        if (minX > maxX) continue;
        engine::SceneObject& object = region->Object();
        object.SetLayer(WorldLayers::MapRegion);
        // Half a cell was added on each side above, so with a half of 5, plots centred at x 0 and
        // 10 span -5 to 15: centre 5, width 20.
        object.GetTransform().SetPosition({(minX + maxX) / 2.0f, kBoxHeight, (minZ + maxZ) / 2.0f});
        auto& box = object.AddComponent<engine::BoxCollider>();
        box.IsTrigger = true;
        box.Size = {maxX - minX, kBoxThickness, maxZ - minZ};
        region->_boxCollider = &box;
    }
}

}  // namespace content
