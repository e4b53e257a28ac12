/*
 * Checks the lookup tables of the asset controller and the two-part key that its mini-game table
 * uses. A lookup test fills a table through its accessor, reads it back through the matching
 * getter and compares pointers, so no real art is needed. A key without an entry must give a null
 * pointer. The key test keeps equality apart from hashing, because unequal keys may share a hash.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_set>

#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "game/core/assets/AssetController.h"
#include "game/core/assets/MiniGameTypeKey.h"
#include "tests/support/EngineFixture.h"

namespace {
using namespace game;

// The kinds by their numbers: the tables only need the numbers.
constexpr auto kBarbell = static_cast<MiniGames>(8);
constexpr auto kFarm = static_cast<MiniGames>(128);
constexpr auto kDonut = static_cast<WorkerCollectTypes>(5);
constexpr auto kPizza = static_cast<WorkerCollectTypes>(6);
constexpr auto kCow = static_cast<AnimalType>(1);

// The art records belong to the screens; here a bundle is only an identity the table hands back.
template <class Bundle>
std::shared_ptr<const Bundle> Token() {
    // An int stands behind the pointer, and the detour over const void lets it be cast to whatever
    // Bundle is asked for without building one. The result may only be compared: dereferencing it
    // would read an int as a Bundle. Two tokens alive at the same time differ, since each call
    // allocates anew.
    std::shared_ptr<const void> owner = std::make_shared<int>(0);
    return std::static_pointer_cast<const Bundle>(owner);
}

class AssetControllerTest : public testsupport::EngineTest {};

TEST_F(AssetControllerTest, MiniGameTypeKeysCompareByBothFieldsAndHashAsKindPlusSubType) {
    const MiniGameTypeKey a(kBarbell, -1);
    const MiniGameTypeKey b(kBarbell, -1);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    // Kind 8 plus sub type -1 gives 7.
    EXPECT_EQ(a.GetHashCode(), 7);
    EXPECT_EQ(std::hash<MiniGameTypeKey>{}(a), std::hash<MiniGameTypeKey>{}(b));
    EXPECT_NE(a, MiniGameTypeKey(kBarbell, 0));
    EXPECT_NE(a, MiniGameTypeKey(kFarm, -1));
    // Different keys may hash alike: (8, 0) and (0, 8) are still two keys.
    std::unordered_set<MiniGameTypeKey> keys{{kBarbell, 0}, {static_cast<MiniGames>(0), 8}};
    EXPECT_EQ(keys.size(), 2u);
    // The sum wraps as 32-bit integers do.
    EXPECT_EQ(
        MiniGameTypeKey(static_cast<MiniGames>(std::numeric_limits<std::int32_t>::max()), 1).GetHashCode(),
        std::numeric_limits<std::int32_t>::min());
}

TEST_F(AssetControllerTest, LookupsFindTheSceneTablesEntriesAndNoneForMissingKeys) {
    auto& assets = engine::SceneObject::Create("Assets").AddComponent<AssetController>();
    // Adding the component is enough to make it the instance; no frame has to run first.
    ASSERT_EQ(AssetController::Instance(), &assets);
    auto donut = engine::Sprite::Create("donut", {32, 32});
    auto cow = engine::Sprite::Create("cow", {32, 32});
    auto barbell = Token<MiniGameStartUIBundle>();
    auto farmStep2 = Token<MiniGameStartUIBundle>();
    auto trainer = Token<InteractionUIBundle>();
    assets.WorkerCollectIcons().Add(kDonut, donut);
    assets.AnimalHarvestIcons().Add(kCow, cow);
    assets.MiniGameStartUIIcons().Add(MiniGameTypeKey(kBarbell, -1), barbell);
    assets.MiniGameStartUIIcons().Add(MiniGameTypeKey(kFarm, 2), farmStep2);

    EXPECT_EQ(assets.GetWorkerSprite(kDonut), donut);
    EXPECT_EQ(assets.GetWorkerSprite(kPizza), nullptr);
    EXPECT_EQ(assets.GetAnimalHarvestButtonSprite(kCow), cow);
    EXPECT_EQ(assets.GetAnimalHarvestButtonSprite(static_cast<AnimalType>(0)), nullptr);
    // A new key made from the kind and sub type finds the entry.
    EXPECT_EQ(assets.GetMiniGameStartUISprite(kBarbell, -1), barbell);
    EXPECT_EQ(assets.GetMiniGameStartUISprite(kFarm, 2), farmStep2);
    // Both parts must match: (8, 0) misses beside the stored (8, -1), and (128, 1) misses beside
    // (128, 2).
    EXPECT_EQ(assets.GetMiniGameStartUISprite(kBarbell, 0), nullptr);
    EXPECT_EQ(assets.GetMiniGameStartUISprite(kFarm, 1), nullptr);
    // The same key is asked before and after its entry is added, so the second answer shows that
    // the getter reads the live table.
    EXPECT_EQ(assets.GetInteractionUIBundle(InteractionKeys::PersonalTrainer), nullptr);
    assets.InteractionUIIcons().Add(InteractionKeys::PersonalTrainer, trainer);
    EXPECT_EQ(assets.GetInteractionUIBundle(InteractionKeys::PersonalTrainer), trainer);
}

}  // namespace
