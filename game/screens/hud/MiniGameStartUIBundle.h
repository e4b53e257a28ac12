#pragma once

#include "engine/ui/Graphic.h"

namespace game {

// One activity's art on the start panel: its normal button, its rewarded button and the no-connection
// overlay over the rewarded button.
class MiniGameStartUIBundle {
  public:
    MiniGameStartUIBundle(engine::SpriteRef button, engine::SpriteRef adButton, engine::SpriteRef overlay)
        : buttonSprite_(std::move(button)),
          adButtonSprite_(std::move(adButton)),
          overlaySprite_(std::move(overlay)) {}

    const engine::SpriteRef& ButtonSprite() const { return buttonSprite_; }
    const engine::SpriteRef& AdButtonSprite() const { return adButtonSprite_; }
    const engine::SpriteRef& OverlaySprite() const { return overlaySprite_; }

  private:
    engine::SpriteRef buttonSprite_;
    engine::SpriteRef adButtonSprite_;
    engine::SpriteRef overlaySprite_;
};

}  // namespace game
