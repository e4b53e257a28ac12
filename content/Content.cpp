#include "content/Content.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace content {

void RegisterContent() {
    engine::SceneManager::RegisterScene(BootScene, [](engine::Scene&) {
        engine::SceneObject::Create("Boot");
    });
}

}  // namespace content
