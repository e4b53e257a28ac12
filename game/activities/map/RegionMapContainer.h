#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/activities/map/MapRegionData.h"

namespace game {

// One region's card on the world map: the region's pictures and header, its locked or unlocked face,
// and the player marker where the avatar stands in the region. A card above the starting region locks
// again at the journey's end and unlocks when its bridge plot opens again.
class RegionMapContainer : public engine::Behaviour {
  public:
    // Scene data.
    engine::Ref<engine::SceneObject> _lockScreenParent;
    engine::Ref<engine::SceneObject> _unlockScreenParent;
    engine::Ref<engine::RectTransform> _playerTarget;
    engine::Ref<engine::RectTransform> _arrow;
    engine::Ref<engine::Text> _headerText;
    engine::Ref<engine::Image> _backgroundImage;
    engine::Ref<engine::Image> _mapImage;
    engine::Ref<engine::Image> _itemsImage;
    std::vector<engine::Color> _colors;

    void Initialize(std::shared_ptr<MapRegionData> mapRegion);
    int RegionID() const { return _mapRegionData ? _mapRegionData->RegionID : 0; }
    bool IsUnlocked() const { return _mapRegionData && _mapRegionData->IsUnlocked(); }
    void Unlock();
    void Lock();
    void UpdateHeaderText();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    bool IsStartingRegion() const { return RegionID() <= 1; }
    void OnUnlocked();
    void OnReset();
    void OnPlayerPositionUpdated(engine::Vector2 offset);
    void FitPicture();
    void ListenUnlocked(bool listen);
    void ListenReset(bool listen);
    void ShowMarker(bool shown);

    std::shared_ptr<MapRegionData> _mapRegionData;
    bool unlockedListened_ = false;
    bool resetListened_ = false;
    bool positionListened_ = false;
    engine::Tween arrowTween_;
};

}  // namespace game
