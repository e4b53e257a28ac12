#pragma once

#include "engine/math/Color.h"
#include "engine/rendering/Renderer.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Draws a sprite in the world, tinted by its colour.
class SpriteRenderer : public Renderer {
  public:
    const SpriteRef& GetSprite() const { return sprite_; }
    void SetSprite(SpriteRef sprite) { sprite_ = std::move(sprite); }
    Color GetColor() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }

  private:
    SpriteRef sprite_;
    Color color_ = Color::White();
};

}  // namespace engine
