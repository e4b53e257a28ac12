#pragma once

#include <vector>

#include "engine/rendering/Renderer.h"

namespace engine {

// A renderer of a deformable mesh with blend shapes, weighted by index (0 to 100 by convention). The scene
// declares how many shapes the mesh has; an index outside them is logged and ignored.
class SkinnedMeshRenderer : public Renderer {
  public:
    int BlendShapeCount() const { return static_cast<int>(weights_.size()); }
    // New shapes start at weight 0; dropped ones lose their weights.
    void SetBlendShapeCount(int count);
    float GetBlendShapeWeight(int index) const;
    void SetBlendShapeWeight(int index, float weight);

  private:
    bool InRange(int index, const char* call) const;

    std::vector<float> weights_;
};

}  // namespace engine
