/*
 * Each row of a small table names a level and gives its sky and sky colour. One function publishes
 * the names, and the other registers a template per row whose builder adds the level component and
 * creates its sky material.
 */
#include "content/flow/Levels.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/rendering/Material.h"
#include "game/world/feedback/LevelBehaviour.h"

namespace content {

namespace {

struct LevelRow {
    const char* Name;
    const char* Sky;
    engine::Color SkyColor;
};

constexpr LevelRow kLevels[] = {
    {"1", "Sky_Morning", {0.62f, 0.80f, 0.95f}},
    {"2", "Sky_Noon", {0.45f, 0.70f, 1.00f}},
    {"3", "Sky_Evening", {0.95f, 0.62f, 0.45f}},
};

}  // namespace

// The list is built on the first call and kept until the program ends, so callers may hold the
// reference.
const std::vector<std::string>& LevelNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const LevelRow& row : kLevels) all.emplace_back(row.Name);
        return all;
    }();
    return names;
}

void RegisterLevels() {
    for (const LevelRow& row : kLevels) {
        // The builder keeps its own copy of the row, so it does not depend on the loop variable.
        // Row "2" is registered as "Levels/Level_2", so a name must stay unique.
        engine::Templates::Register(std::string("Levels/Level_") + row.Name,
                                    [row](engine::SceneObject& root) {
                                        root.AddComponent<game::LevelBehaviour>().SkyMaterial =
                                            engine::Material::Create(row.Sky, row.SkyColor);
                                    });
    }
}

}  // namespace content
