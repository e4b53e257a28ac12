/*
 * Gives the fixed physics layer numbers their names in the engine's layer table, from the same
 * constants scene code uses.
 */
#include "content/world/WorldLayers.h"

#include "engine/core/Layers.h"

namespace content {

void WorldLayers::Name() {
    engine::Layers::SetLayerName(Player, "Player");
    engine::Layers::SetLayerName(Grid, "Grid");
    engine::Layers::SetLayerName(Animal, "Animal");
    engine::Layers::SetLayerName(MapRegion, "MapRegion");
    engine::Layers::SetLayerName(Trough, "Trough");
}

}  // namespace content
