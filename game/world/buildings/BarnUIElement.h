#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace game {

// One product's stock bar on a barn's sign: the fill and "stock/capacity".
class BarnUIElement : public engine::Behaviour {
  public:
    // Scene data.
    engine::Ref<engine::Image> _fillImage;
    engine::Ref<engine::Text> _text;

    // A capacity of 0 or less shows an empty bar, so no bar divides by it.
    void Initialize(int currentAmount, int capacity);
};

}  // namespace game
