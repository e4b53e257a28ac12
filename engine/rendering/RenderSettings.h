#pragma once

#include "engine/rendering/Material.h"

namespace engine {

// Scene-wide drawing settings: the sky's material. Reset with the process state.
class RenderSettings {
  public:
    static const MaterialRef& Skybox();
    static void SetSkybox(MaterialRef material);
};

}  // namespace engine
