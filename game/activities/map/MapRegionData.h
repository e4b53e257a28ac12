#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Graphic.h"

namespace game {

// A map region's record: its number, its bridge plot and whether it is unlocked. Each region works on its
// own copy, so the shipped record never changes and every run starts from its locked state.
class MapRegionData {
  public:
    int RegionID = 1;
    int BridgeGridID = 0;
    engine::SpriteRef RegionMapSprite;
    engine::SpriteRef ContentSprite;

    MapRegionData() = default;
    // A copy carries the values only; its listeners are its own.
    MapRegionData(const MapRegionData& other)
        : RegionID(other.RegionID),
          BridgeGridID(other.BridgeGridID),
          RegionMapSprite(other.RegionMapSprite),
          ContentSprite(other.ContentSprite),
          _isUnlocked(other._isUnlocked) {}
    MapRegionData& operator=(const MapRegionData&) = delete;

    engine::Event<bool>& LockStatusChanged() { return lockStatusChanged_; }
    engine::Event<>& Unlocked() { return unlocked_; }
    engine::Event<engine::Vector2>& PlayerPositionUpdated() { return playerPositionUpdated_; }

    bool IsUnlocked() const { return _isUnlocked; }
    void SetIsUnlocked(bool value) {
        _isUnlocked = value;
        lockStatusChanged_.Raise(value);
    }
    // Announces the unlock even when the region was unlocked already.
    void Unlock() {
        _isUnlocked = true;
        lockStatusChanged_.Raise(true);
        unlocked_.Raise();
    }
    void UpdatePlayerPosition(engine::Vector2 offset) { playerPositionUpdated_.Raise(offset); }
    // "Region" and the region's number in the current language; a language without the terms still
    // reads "Region 2".
    std::string HeaderText() const;

    bool _isUnlocked = false;

  private:
    engine::Event<bool> lockStatusChanged_;
    engine::Event<> unlocked_;
    engine::Event<engine::Vector2> playerPositionUpdated_;
};

}  // namespace game
