/*
 * Keeps blend shape weights by index and checks each access against the current count: a bad index
 * logs a warning, reads as 0 and writes nothing.
 */
#include "engine/rendering/SkinnedMeshRenderer.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

void SkinnedMeshRenderer::SetBlendShapeCount(int count) {
    // Weights below the new count survive and added ones start at 0; a negative count empties the
    // list.
    weights_.resize(count > 0 ? static_cast<std::size_t>(count) : 0u, 0.0f);
}

bool SkinnedMeshRenderer::InRange(int index, const char* call) const {
    if (index >= 0 && index < BlendShapeCount()) return true;
    Log::Warning(std::string("SkinnedMeshRenderer.") + call + " on " + Object().Name() + ": no blend shape " +
                 std::to_string(index) + " (the mesh has " + std::to_string(BlendShapeCount()) + ")");
    return false;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    return InRange(index, "GetBlendShapeWeight") ? weights_[static_cast<std::size_t>(index)] : 0.0f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (InRange(index, "SetBlendShapeWeight")) weights_[static_cast<std::size_t>(index)] = weight;
}

}  // namespace engine
