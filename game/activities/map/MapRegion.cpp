/*
 * Gives a scene region its own record and turns a world point into an offset across the region's
 * box, which the record announces.
 */
#include "game/activities/map/MapRegion.h"

#include "engine/core/Transform.h"

namespace game {

void MapRegion::Awake() {
    // Replaced before subscribing; a listener on the default record would be lost with it.
    data_ = std::make_shared<MapRegionData>(_mapRegionData);
    data_->LockStatusChanged().Subscribe(this, &MapRegion::OnLockStatusChanged);
}

void MapRegion::UpdatePlayerPosition(engine::Vector3 worldPosition) {
    data_->UpdatePlayerPosition(GetOffsetPosition(worldPosition));
}

engine::Vector2 MapRegion::GetOffsetPosition(engine::Vector3 worldPosition) const {
    const engine::BoxCollider* box = _boxCollider.Get();
    if (!box) return {};
    const engine::Vector3 p = GetTransform().InverseTransformPoint(worldPosition);
    const engine::Vector3 s = box->GetBounds().Size();
    if (s.x <= 0.0f || s.z <= 0.0f) return {};
    // Assumes the box is centred on the transform: with a width of 20, a local x of 5 gives (5 +
    // 10) / 20 = 0.75.
    return {(p.x + s.x / 2.0f) / s.x, (p.z + s.z / 2.0f) / s.z};
}

}  // namespace game
