/*
 * Holds the skybox in one slot shared by getter and setter; a reference from Skybox shows later
 * changes.
 */
#include "engine/rendering/RenderSettings.h"

#include "engine/core/ProcessState.h"

namespace engine {

namespace {
MaterialRef& Sky() {
    static ProcessLocal<MaterialRef> sky;
    return *sky;
}
}  // namespace

const MaterialRef& RenderSettings::Skybox() {
    return Sky();
}
void RenderSettings::SetSkybox(MaterialRef material) {
    Sky() = std::move(material);
}

}  // namespace engine
