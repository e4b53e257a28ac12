#pragma once

#include "engine/core/Component.h"
#include "engine/rendering/Material.h"

namespace engine {

// Draws its object with a material. The shared material is the one the scene gave it; GetMaterial gives
// the renderer its own instance on first use (a copy of the shared one, which the renderer then shows), so
// colour changes through it touch no other renderer. SetMaterial puts a material in place as it is.
class Renderer : public Component {
  public:
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }

    const MaterialRef& SharedMaterial() const { return material_; }
    void SetSharedMaterial(MaterialRef material);
    // The renderer's own instance (made on first use; null while the renderer has no material).
    MaterialRef GetMaterial();
    void SetMaterial(MaterialRef material);
    // True once the material shown is the renderer's own instance.
    bool HasInstance() const { return instanced_; }

  private:
    bool enabled_ = true;
    MaterialRef material_;
    bool instanced_ = false;
};

class MeshRenderer : public Renderer {};

}  // namespace engine
