#pragma once

#include "engine/rendering/Renderer.h"

namespace engine {

// A liquid drawn inside a container, filled to a level (0 empty, 1 full).
class LiquidVolume : public Renderer {
  public:
    float Level() const { return level_; }
    void SetLevel(float level) { level_ = level; }

  private:
    float level_ = 1.0f;
};

}  // namespace engine
