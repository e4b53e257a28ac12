#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/core/economy/MiniGames.h"

namespace game {

class MiniGameBar;
class MiniGameStartUIElement;

// What the mini-game start panel needs of an activity it shows: the activity dresses the panel, says
// whether a rewarded start is offered and free, starts plainly or after a reward, and hears when the panel
// attaches to it or lets it go.
class IMiniGame {
  public:
    virtual ~IMiniGame() = default;

    // Raised whenever a start or an end writes the active flag.
    virtual engine::Event<>& MiniGameActiveStateChanged() = 0;
    virtual bool IsMiniGameActive() const = 0;
    // The reason sent with the rewarded advert of a rewarded start.
    virtual std::string RewardedReason() const = 0;
    virtual MiniGames MiniGameType() const = 0;
    // A rewarded start runs the activity in rage mode.
    virtual bool HaveRageMode() const = 0;
    // The rewarded start is free at this moment.
    virtual bool IsFreeRewarded() const = 0;
    virtual void StartMiniGame() = 0;
    // true when the free start was used, false after a watched advert or from the panel's rage look.
    virtual void StartMiniGameWithReward(bool startMiniGame) = 0;
    virtual void OnShowMiniGameStartUI(MiniGameStartUIElement* uiElement, MiniGameBar* miniGameBar) = 0;
    virtual void OnMiniGameStartUIActiveStateChanged(bool active) = 0;
};

// A weak reference to an activity: activities are scene components, so it reads as absent once the
// component is gone.
class MiniGameRef {
  public:
    MiniGameRef() = default;
    MiniGameRef(IMiniGame* game) : game_(game), object_(dynamic_cast<engine::Object*>(game)) {}

    IMiniGame* Get() const { return object_ ? game_ : nullptr; }
    IMiniGame* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

  private:
    IMiniGame* game_ = nullptr;
    engine::Ref<engine::Object> object_;
};

}  // namespace game
