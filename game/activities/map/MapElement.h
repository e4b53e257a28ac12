#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace game {

class MapRegion;
class MapRegionData;
class Player;
class RegionMapContainer;

// The world map of the in-game panel: its button opens a strip with one card per map region, centred
// on the card of the region the avatar stands in. Until the player has opened it once, the button
// pulses under a red mark. The running gesture tutorial waits while the map is open. The remote switch
// "mapEnabled" keeps the whole overlay hidden.
class MapElement : public engine::Behaviour {
  public:
    // Set once the map button has been pressed.
    static constexpr const char* MapClickedKey = "mapClicked";

    // Scene data.
    engine::Ref<engine::Button> _mapButton;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Image> _redMark;
    engine::Ref<engine::SceneObject> _mapTarget;
    engine::Ref<engine::ScrollRect> _scrollRect;
    engine::Ref<engine::SceneObject> _containerParent;
    // One card; its root carries a RegionMapContainer.
    engine::Template _regionMapContainer;

    std::vector<engine::Ref<RegionMapContainer>> Containers;

    bool Enabled() const { return _enabled; }
    void Enable(bool enable);
    // Makes one card per record, in order; once.
    void Initialize(const std::vector<std::shared_ptr<MapRegionData>>& mapRegions);
    bool IsInitialized() const { return _initalized; }
    // The region the avatar stands in (its card's marker moves there), or none.
    MapRegion* UpdatePlayerPosition();

    void OnClickMapButton();
    void OnClickCloseButton() { Enable(false); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void RedMark(bool shown);
    void UpdateScrollViewPosition();

    engine::Ref<Player> _player;
    int _targetLayer = 0;
    bool _enabled = false;
    bool _initalized = false;
};

}  // namespace game
