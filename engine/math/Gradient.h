#pragma once

#include <algorithm>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

// One colour of a gradient, at a time in [0, 1] along it.
struct GradientColorKey {
    Color color;
    float time = 0.0f;
};

// A colour gradient as the editor sets it: colour keys kept in time order.
class Gradient {
  public:
    Gradient() = default;
    explicit Gradient(std::vector<GradientColorKey> keys) { SetColorKeys(std::move(keys)); }

    const std::vector<GradientColorKey>& ColorKeys() const { return colorKeys_; }
    void SetColorKeys(std::vector<GradientColorKey> keys) {
        std::stable_sort(keys.begin(), keys.end(), [](const GradientColorKey& a, const GradientColorKey& b) {
            return a.time < b.time;
        });
        colorKeys_ = std::move(keys);
    }

  private:
    std::vector<GradientColorKey> colorKeys_;
};

}  // namespace engine
