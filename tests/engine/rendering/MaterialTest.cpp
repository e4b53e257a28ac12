/*
 * Checks how renderers share materials: the shared one is seen by each renderer that holds it,
 * while asking a renderer for its own makes a copy that replaces the shared one there alone. Two
 * smaller tests cover the scene-wide sky, which a process reset clears, and blend shape weights,
 * where a bad index gives a warning instead of a failure.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/RenderSettings.h"
#include "engine/rendering/Renderer.h"
#include "engine/rendering/SkinnedMeshRenderer.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Color;

class MaterialTest : public testsupport::EngineTest {
  protected:
    // Assigns the material as shared, so two renderers made with the same one start out without a
    // copy.
    engine::MeshRenderer& MakeRenderer(const char* name, engine::MaterialRef material) {
        auto& r = engine::SceneObject::Create(name).AddComponent<engine::MeshRenderer>();
        r.SetSharedMaterial(std::move(material));
        return r;
    }
};

TEST_F(MaterialTest, ARenderersOwnInstanceChangesOnlyThatRenderer) {
    auto body = engine::Material::Create("Body", Color::White());
    auto& a = MakeRenderer("A", body);
    auto& b = MakeRenderer("B", body);

    engine::MaterialRef mine = a.GetMaterial();
    ASSERT_NE(mine, body);
    EXPECT_EQ(mine->Name(), "Body (Instance)");
    EXPECT_EQ(a.GetMaterial(), mine);  // made once
    // The instance has also become what SharedMaterial returns for this renderer, so the red shows
    // there and not on the original or on B.
    mine->SetColor(Color::Red());
    EXPECT_EQ(a.SharedMaterial()->GetColor(), Color::Red());
    EXPECT_EQ(body->GetColor(), Color::White());
    EXPECT_EQ(b.SharedMaterial()->GetColor(), Color::White());

    // A change to the shared material shows wherever it is still shared.
    body->SetColor(Color::Blue());
    EXPECT_EQ(b.SharedMaterial()->GetColor(), Color::Blue());
    EXPECT_EQ(a.GetMaterial()->GetColor(), Color::Red());
}

TEST_F(MaterialTest, SwappingMaterialsShowsTheAssignedOneItself) {
    auto original = engine::Material::Create("Original");
    auto hit = engine::Material::Create("Hit", Color::Red());
    auto& r = MakeRenderer("Animal", original);
    // A material given through SetMaterial counts as the renderer's own, so GetMaterial returns
    // that very object and makes no copy, even on the way back to the original.
    r.SetMaterial(hit);
    EXPECT_EQ(r.GetMaterial(), hit);
    r.SetMaterial(original);
    EXPECT_EQ(r.GetMaterial(), original);
    EXPECT_EQ(r.SharedMaterial(), original);
}

TEST_F(MaterialTest, TheSkyIsSceneWideAndGoesWithAReset) {
    auto sky = engine::Material::Create("Sunset");
    engine::RenderSettings::SetSkybox(sky);
    EXPECT_EQ(engine::RenderSettings::Skybox(), sky);
    engine::Engine::ResetProcessState();
    EXPECT_EQ(engine::RenderSettings::Skybox(), nullptr);
}

TEST_F(MaterialTest, BlendShapeWeightsByIndexWithinTheMesh) {
    auto& mesh = engine::SceneObject::Create("Body").AddComponent<engine::SkinnedMeshRenderer>();
    // The count sets the valid indices, here 0 and 1, so it comes before the weights.
    mesh.SetBlendShapeCount(2);
    mesh.SetBlendShapeWeight(0, 65.0f);
    mesh.SetBlendShapeWeight(1, 100.0f);
    EXPECT_EQ(mesh.GetBlendShapeWeight(0), 65.0f);
    EXPECT_EQ(mesh.GetBlendShapeWeight(1), 100.0f);
    mesh.SetBlendShapeWeight(2, 5.0f);
    mesh.SetBlendShapeWeight(-1, 5.0f);
    EXPECT_EQ(mesh.GetBlendShapeWeight(2), 0.0f);
    // Two rejected writes, at 2 and -1, and the rejected read at 2, which gives 0, make three
    // warnings.
    EXPECT_EQ(engine::Log::Count(engine::LogType::Warning, "no blend shape"), 3u);
}

}  // namespace
