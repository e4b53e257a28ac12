/*
 * Checks that engine::Resources finds an asset by exact name and type, runs its loader once and
 * then returns the same shared object until the asset is registered again or the process state is
 * reset.
 */
#include "engine/core/Resources.h"

#include <memory>
#include <string>

#include "tests/support/EngineFixture.h"

namespace {
struct Settings {
    int Value = 0;
};
// Asked for under a registered name, to show that the name alone is not enough.
struct Other {};

class ResourcesTest : public testsupport::EngineTest {};

TEST_F(ResourcesTest, AnAssetLoadsOnceByExactNameAndType) {
    int built = 0;
    engine::Resources::Register<Settings>("Cfg", [&] {
        ++built;
        return std::make_shared<Settings>(Settings{7});
    });
    auto first = engine::Resources::Load<Settings>("Cfg");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Value, 7);
    // The same pointer comes back, and built stays at 1.
    EXPECT_EQ(engine::Resources::Load<Settings>("Cfg"), first);
    EXPECT_EQ(built, 1);
    EXPECT_FALSE(engine::Resources::Load<Settings>("cfg"));
    EXPECT_FALSE(engine::Resources::Load<Other>("Cfg"));
    EXPECT_TRUE(engine::Resources::Has<Settings>("Cfg"));

    // Registering again replaces the asset; a reset forgets every registration.
    engine::Resources::Register<Settings>("Cfg", [] { return std::make_shared<Settings>(Settings{8}); });
    EXPECT_EQ(engine::Resources::Load<Settings>("Cfg")->Value, 8);
    engine::Engine::ResetProcessState();
    EXPECT_FALSE(engine::Resources::Load<Settings>("Cfg"));
}

TEST_F(ResourcesTest, ALoaderThatGivesNothingLeavesTheAssetAbsent) {
    engine::Resources::Register<Settings>("Empty", [] { return std::shared_ptr<Settings>(); });
    // Registration alone does not make the asset available; an empty pointer from the loader reads
    // as absent.
    EXPECT_FALSE(engine::Resources::Load<Settings>("Empty"));
}

}  // namespace
