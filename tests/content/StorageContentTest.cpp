/*
 * Boots the game offline over a prepared save and checks the loop of one storage worker: it brings
 * loads to its storage, and the avatar turns the stored amount into coins by standing there. Boot
 * writes the prefs that choose the worker and storage, so it comes first in a test. FramesUntil
 * then steps simulated frames until a condition holds, and WalkInto moves the avatar to set off
 * the sale. Both tests sample the stored amount and the coins before that move, because the sale
 * changes both.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "content/Content.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "game/core/config/GameConfig.h"
#include "game/core/player/PlayerData.h"
#include "game/core/player/StatKeys.h"
#include "game/core/plots/GridBehaviour.h"
#include "game/core/workers/WorkerController.h"
#include "game/world/avatar/Player.h"
#include "game/world/buildings/BuildingsTriggerBehaviour.h"
#include "game/world/workers/WorkerBehaviour.h"
#include "platform/network/Reachability.h"
#include "tests/support/EngineFixture.h"

namespace {

using game::PlayerData;

// The shipped game booted offline over an older save whose storage worker of the given id is hired (level 1,
// its storage at level 1) with the plot its storage stands on open: the candy storage by the tree on 4750,
// the meat storage on 4860 beside the pig pen.
class StorageContentTest : public testsupport::EngineTest {
  protected:
    // The prefs and the scripted lack of a connection are in place before Engine::Boot, so the
    // game starts on them. Ids other than 1 select the meat worker.
    void Boot(int workerId, double seconds = 3.0) {
        engine::Time::SetFixedDeltaTime(0.02f);
        const bool candy = workerId == 1;
        engine::Prefs::SetInt(candy ? game::StatKeys::Worker1Level : game::StatKeys::Worker2Level, 1);
        engine::Prefs::SetInt(candy ? game::StatKeys::SweetStorageLevel : game::StatKeys::MeatStorageLevel,
                              1);
        engine::Prefs::SetString(game::StatKeys::OpenedGrids,
                                 std::string("4749,4849,4850,5951,") + (candy ? "4750" : "4860"));
        platform::DefaultReachability::Instance().Script(platform::NetworkReachability::None);
        content::RegisterContent();
        engine::Engine::Boot(content::BootScene);
        RunFor(seconds);
    }

    // Tests the condition before each frame and once more after the last, so one met by the final
    // frame still counts. The limit is simulated time in steps of kFrame, not wall time; with a
    // limit of 0 the condition is tested once and no frame is run.
    bool FramesUntil(const std::function<bool()>& done, double seconds) {
        for (double t = 0.0; t < seconds; t += kFrame) {
            if (done()) return true;
            RunFrames(1);
        }
        return done();
    }
    static game::BuildingsTriggerBehaviour* Building(game::BuildingTypes type) {
        for (auto* building : engine::SceneObject::FindObjectsOfType<game::BuildingsTriggerBehaviour>(true))
            if (building->_type == type) return building;
        return nullptr;
    }
    static double Coins() { return static_cast<double>(*PlayerData::Instance().CoinAmount()); }
    // Takes x and z from the storage but the height from PlayerOffset. A Player must already exist
    // in the scene, since the lookup's result is dereferenced.
    static void WalkInto(const game::BuildingsTriggerBehaviour& storage) {
        game::Player& avatar = *engine::SceneObject::FindObjectOfType<game::Player>(true);
        const engine::Vector3 door = storage.GetTransform().Position();
        avatar.GetTransform().SetPosition({door.x, game::GameConfig::PlayerOffset.y, door.z});
    }
};

TEST_F(StorageContentTest, TheCandyWorkerFillsItsStorageAndWaitsUntilTheAvatarSellsItByWalkingIn) {
    Boot(1);
    game::WorkerBehaviour* worker = game::WorkerController::Instance()->Worker1();
    ASSERT_NE(worker, nullptr);
    EXPECT_EQ(engine::SceneObject::FindObjectsOfType<game::WorkerBehaviour>(true).size(), 1u)
        << "the meat worker's level is 0";
    game::BuildingsTriggerBehaviour* storage = Building(game::BuildingTypes::SweetStorage);
    ASSERT_NE(storage, nullptr);
    EXPECT_NE(storage->Object().GetComponentInParent<game::GridBehaviour>(true), nullptr);

    // Trips to the tree and back bring loads until the storage is full; then the worker stands.
    PlayerData& data = PlayerData::Instance();
    ASSERT_TRUE(FramesUntil([&] { return worker->IsStorageFull(); }, 30.0));
    EXPECT_GT(data.StoredCandyAmount(), 0.0f);
    EXPECT_FALSE(worker->animator->GetBool("Moving"));
    EXPECT_TRUE(worker->_storageFullText->ActiveSelf());
    const float stored = data.StoredCandyAmount();
    const double coins = Coins();

    WalkInto(*storage);
    ASSERT_TRUE(FramesUntil([&] { return data.StoredCandyAmount() == 0.0f; }, 2.0));
    // A stored unit sells for 50 coins, so 3 units must raise the balance by 150.
    EXPECT_DOUBLE_EQ(Coins() - coins, stored * 50.0);
    EXPECT_FALSE(worker->IsStorageFull());
    EXPECT_TRUE(worker->animator->GetBool("Moving"));
    EXPECT_FALSE(worker->_storageFullText->ActiveSelf());
}

TEST_F(StorageContentTest, TheMeatWorkerWalksARouteOfItsStorageAndBackWithALoadWhichTheAvatarSells) {
    // Asks for no time after the boot and then polls frame by frame, so the watch on the worker's
    // route starts as soon as the controller exists.
    Boot(2, 0.0);
    ASSERT_TRUE(FramesUntil(
        [] { return engine::SceneObject::FindObjectOfType<game::WorkerController>(true) != nullptr; }, 3.0));
    game::BuildingsTriggerBehaviour* storage = Building(game::BuildingTypes::MeatStorage);
    ASSERT_NE(storage, nullptr);
    const engine::Vector3 door = storage->GetTransform().Position();

    // Placed once the game has started, it walks a route toward the pen (whose first point lies 5 east of
    // the storage) and comes back with the sack; only that return pays.
    PlayerData& data = PlayerData::Instance();
    float farthest = 0.0f;
    ASSERT_TRUE(FramesUntil(
        [&] {
            // Worker2() can still be null in the first frames. FramesUntil calls this before each
            // frame, so the maximum covers the whole walk up to the first delivery.
            if (game::WorkerBehaviour* worker = game::WorkerController::Instance()->Worker2())
                farthest = std::max(farthest, worker->GetTransform().Position().x - door.x);
            return data.StoredMeatAmount() > 0.0f;
        },
        30.0));
    EXPECT_EQ(game::WorkerController::Instance()->Worker1(), nullptr);
    // The route's first point is 5 away, so passing 3.5 shows that the worker really left the
    // storage before its meat was counted.
    EXPECT_GT(farthest, 3.5f);
    const float stored = data.StoredMeatAmount();
    const double coins = Coins();
    WalkInto(*storage);
    ASSERT_TRUE(FramesUntil([&] { return data.StoredMeatAmount() == 0.0f; }, 2.0));
    EXPECT_DOUBLE_EQ(Coins() - coins, stored * 50.0);
}

}  // namespace
