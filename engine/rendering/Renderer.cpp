#include "engine/rendering/Renderer.h"

namespace engine {

void Renderer::SetSharedMaterial(MaterialRef material) {
    material_ = std::move(material);
    instanced_ = false;
}

MaterialRef Renderer::GetMaterial() {
    if (!instanced_ && material_) {
        material_ = Material::Instantiate(*material_);
        instanced_ = true;
    }
    return material_;
}

void Renderer::SetMaterial(MaterialRef material) {
    // An assigned material is the renderer's own from then on: GetMaterial returns it, not a copy.
    material_ = std::move(material);
    instanced_ = material_ != nullptr;
}

}  // namespace engine
