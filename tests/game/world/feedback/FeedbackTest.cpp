/*
 * Checks confetti sequences, the level's start and end, the turning wind panel, one-off particle
 * effects and the fake cursor. Each test builds its scene objects by hand, sets them off through a
 * static event, a direct call or simulated input, then advances simulated time and reads the
 * resulting state. The fixture counts the ends of confetti sequences, which the launcher tests
 * compare with the number expected. Where a test sets a time scale, RunFor still counts real
 * seconds: at scale 0.5, a run of 0.98 s is 0.49 s of game time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/input/Pointer.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/rendering/RenderSettings.h"
#include "foundation/pool/ObjectPoolExtensions.h"
#include "game/world/feedback/BasicParticleBehaviour.h"
#include "game/world/feedback/ConfettiBehaviour.h"
#include "game/world/feedback/FakeCursor.h"
#include "game/world/feedback/LevelBehaviour.h"
#include "game/world/feedback/PoolerParticleBehaviour.h"
#include "game/world/feedback/WindPanelBehaviour.h"
#include "tests/support/EngineFixture.h"

namespace {

using game::ConfettiBehaviour;
using game::LevelBehaviour;
using Pool = BexToolbox::Packages::YolObjectPool::ObjectPoolExtensions;

class FeedbackTest : public testsupport::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The event carries no arguments, so a plain count is what tells one finished sequence
        // from a restarted one that ended twice or an ignored one that never ended.
        ConfettiBehaviour::LaunchEnd().Subscribe(engine::Delegate<>::Wrap([this] { ++launchEnds; }));
    }

    static engine::ParticleSystem& Confetti(const std::string& name) {
        auto& system = engine::SceneObject::Create(name).AddComponent<engine::ParticleSystem>();
        // With play-on-awake left on, a batch could be playing before the launcher touched it, and
        // the checks of Playing would prove nothing.
        system.PlayOnAwake = false;
        return system;
    }

    // A launcher of three batches: the first at once, the second 0.01 s later (which counts as at once),
    // the third 0.5 s later; 0.25 s after the last, the end.
    ConfettiBehaviour& Launcher(std::vector<engine::ParticleSystem*>& systems) {
        // Fills the caller's list in batch order, so index i in the list is batch i of the
        // launcher. The list must start empty if the indices are to match, since the names are
        // numbered from its size.
        auto& launcher = engine::SceneObject::Create("Confetti").AddComponent<ConfettiBehaviour>();
        for (const float delay : {0.0f, 0.01f, 0.5f}) {
            engine::ParticleSystem& system = Confetti("Batch" + std::to_string(systems.size()));
            systems.push_back(&system);
            launcher.Batches.push_back({{engine::Ref<engine::ParticleSystem>(&system)}, delay});
        }
        launcher.DelayAfterSequence = 0.25f;
        return launcher;
    }

    // Reads the state of the batches in launch order, so one comparison shows how far a sequence
    // has come: {true, true, false} means the third delay is still running.
    static std::vector<bool> Playing(const std::vector<engine::ParticleSystem*>& systems) {
        std::vector<bool> playing;
        for (const auto* system : systems) playing.push_back(system->IsPlaying());
        return playing;
    }

    int launchEnds = 0;
};

TEST_F(FeedbackTest, ALaunchPlaysTheBatchesAfterTheirDelaysAndThenEnds) {
    std::vector<engine::ParticleSystem*> systems;
    Launcher(systems);
    // Gives the launcher a frame to come alive before the static launch event is raised; the
    // launch itself has no reference to it.
    RunFrames(1);

    ConfettiBehaviour::Launch();
    EXPECT_EQ(Playing(systems), (std::vector<bool>{true, true, false}));
    // The delays run in game time. At half speed the third batch, due after 0.5 s, needs about 1 s
    // of real time: 0.98 s gives 0.49 and is too early, 0.04 s more gives 0.51 and is enough.
    engine::Time::SetTimeScale(0.5f);
    RunFor(0.98, 0.01);
    EXPECT_EQ(Playing(systems), (std::vector<bool>{true, true, false}));
    RunFor(0.04, 0.01);
    EXPECT_EQ(Playing(systems), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(launchEnds, 0);
    // The end is due at about 0.75 s of game time. The runs now add up to 1.54 real seconds, or
    // 0.77 scaled.
    RunFor(0.52, 0.01);
    EXPECT_EQ(launchEnds, 1);
}

// A launch during a sequence starts it over: every batch is stopped, cleared and played again, and only
// the new sequence ends.
TEST_F(FeedbackTest, ASecondLaunchRestartsTheSequenceFromTheFirstBatch) {
    std::vector<engine::ParticleSystem*> systems;
    Launcher(systems);
    RunFrames(1);
    ConfettiBehaviour::Launch();
    RunFor(0.3, 0.01);
    // Particles must exist before the restart, or the count of zero after it would not show that
    // the batch was cleared.
    ASSERT_GT(systems[0]->ParticleCount(), 0);

    ConfettiBehaviour::Launch();
    EXPECT_EQ(systems[0]->ParticleCount(), 0);
    EXPECT_FLOAT_EQ(systems[0]->Time(), 0.0f);
    // 0.6 s after the first launch but 0.3 s after the second. Had the first sequence lived on,
    // its third batch would have started at 0.5 s.
    RunFor(0.3, 0.01);
    EXPECT_FALSE(systems[2]->IsPlaying());
    // Now 0.52 s into the new sequence, just past the third batch's delay.
    RunFor(0.22, 0.01);
    EXPECT_TRUE(systems[2]->IsPlaying());
    RunFor(1.0, 0.01);
    // One end for two launches: the interrupted sequence must not report its own.
    EXPECT_EQ(launchEnds, 1);
}

TEST_F(FeedbackTest, ADisabledLauncherIgnoresLaunches) {
    std::vector<engine::ParticleSystem*> systems;
    ConfettiBehaviour& launcher = Launcher(systems);
    // The launcher runs for a frame while enabled, so the test covers switching off a live
    // launcher and not just one that never started.
    RunFrames(1);
    launcher.SetEnabled(false);
    ConfettiBehaviour::Launch();
    RunFor(1.0);
    EXPECT_EQ(Playing(systems), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(launchEnds, 0);
    // The launcher has to leave the event itself when disabled; a handler that stayed and did
    // nothing would still be counted here.
    EXPECT_EQ(ConfettiBehaviour::LaunchBegin().Count(), 0u);
}

TEST_F(FeedbackTest, TheLevelStartsItsSkyAndCallsBack) {
    auto sky = engine::Material::Create("Sky_Desert");
    auto& level = engine::SceneObject::Create("Level").AddComponent<LevelBehaviour>();
    level.SkyMaterial = sky;
    std::vector<std::string> trace;
    // The trace records both the order of the two notices and the sky each of them saw. Listeners
    // of Started still see the old sky, while the callback given to Initialize runs after the new
    // one is in place.
    LevelBehaviour::Started().Subscribe(engine::Delegate<>::Wrap([&] {
        trace.push_back(engine::RenderSettings::Skybox() == sky ? "Started, sky set" : "Started, old sky");
    }));
    level.Initialize(
        [&] { trace.push_back(engine::RenderSettings::Skybox() == sky ? "called back" : "old sky"); });
    EXPECT_EQ(trace, (std::vector<std::string>{"Started, old sky", "called back"}));
}

// The end comes after the delay in real time, with or without success; only a success launches confetti.
TEST_F(FeedbackTest, ALevelCompletesAfterItsDelayInRealTimeAndLaunchesConfettiOnlyOnSuccess) {
    for (const bool success : {false, true}) {
        SCOPED_TRACE(success);
        // The handlers below capture variables that live for one pass of the loop, so the reset
        // has to come before the second pass makes its own level and subscriptions.
        engine::Engine::ResetProcessState();
        auto& level = engine::SceneObject::Create("Level").AddComponent<LevelBehaviour>();
        int launches = 0;
        std::vector<bool> completed;
        ConfettiBehaviour::LaunchBegin().Subscribe(engine::Delegate<>::Wrap([&] { ++launches; }));
        LevelBehaviour::Completed().Subscribe(
            engine::Delegate<bool>::Wrap([&](bool s) { completed.push_back(s); }));
        // Game time stands still from here, so a wait counted in scaled time would never finish.
        engine::Time::SetTimeScale(0.0f);

        level.Complete(success, 2.0f);
        // Checked before a frame has run: the confetti starts inside Complete itself and does not
        // wait for the 2 s delay.
        EXPECT_EQ(launches, success ? 1 : 0);
        RunFor(1.9, 0.05);
        EXPECT_TRUE(completed.empty());
        // Brings the total to 2.1 s, past the delay of 2 s. Comparing the whole list also shows
        // that the event came once and carried the success flag unchanged.
        RunFor(0.2, 0.05);
        EXPECT_EQ(completed, std::vector<bool>{success});
    }
}

TEST_F(FeedbackTest, TheWindPanelTurnsAboutItsLocalXInGameTime) {
    auto& panel = engine::SceneObject::Create("WindPanel");
    // The yaw of 30 degrees sets the panel's own X axis apart from its parent's. A turn about the
    // parent's axis would disturb y and z, which must come out unchanged.
    panel.GetTransform().SetLocalEulerAngles({10.0f, 30.0f, 0.0f});
    panel.AddComponent<game::WindPanelBehaviour>();
    // A frame of zero length lets the component start without turning the panel, so the angle
    // still begins at exactly 10 degrees.
    RunFrames(1, 0.0);
    engine::Time::SetTimeScale(0.5f);
    RunFor(0.2, 0.01);
    const engine::Vector3 euler = panel.GetTransform().LocalEulerAngles();
    // 10 - 65 x 0.1 degrees.
    EXPECT_NEAR(euler.x, 3.5f, 1e-3f);
    EXPECT_NEAR(euler.y, 30.0f, 1e-3f);
    EXPECT_NEAR(euler.z, 0.0f, 1e-3f);
}

// A one-off effect: the stop of its particle system ends it. Basic destroys the object; Pooler hands a
// pooled copy back to its pool (and destroys anything else).
TEST_F(FeedbackTest, ParticleEffectsCleanUpWhenTheirSystemStops) {
    auto oneOff = [](engine::SceneObject& root) {
        auto& system = root.AddComponent<engine::ParticleSystem>();
        system.Looping = false;
        system.Duration = 0.2f;
        system.StartLifetime = 0.1f;
        // Both behaviours depend on being told that the system stopped; without the callback
        // action neither would clean up.
        system.StopAction = engine::ParticleSystemStopAction::Callback;
    };
    engine::Templates::Register("Basic", [&](engine::SceneObject& root) {
        oneOff(root);
        root.AddComponent<game::BasicParticleBehaviour>();
    });
    engine::Templates::Register("Pooled", [&](engine::SceneObject& root) {
        oneOff(root);
        root.AddComponent<game::PoolerParticleBehaviour>();
    });

    engine::Ref<engine::SceneObject> basic(&engine::Templates::Get("Basic").Instantiate());
    engine::Ref<engine::SceneObject> unpooled(&engine::Templates::Get("Pooled").Instantiate());
    // Same template as the line above, but made through the pool. That difference alone decides
    // whether the copy is destroyed or merely put to sleep.
    engine::Ref<engine::SceneObject> pooled(Pool::Spawn(engine::Templates::Get("Pooled")));
    // Emission lasts 0.2 s and the last particle lives 0.1 s more, so all three are still there
    // now and have stopped by 0.5 s.
    RunFor(0.2);
    ASSERT_TRUE(basic && unpooled && pooled);
    EXPECT_TRUE(pooled->ActiveInHierarchy());
    RunFor(0.3);
    EXPECT_FALSE(basic);
    EXPECT_FALSE(unpooled);
    ASSERT_TRUE(pooled);
    EXPECT_FALSE(pooled->ActiveInHierarchy());
    // The next spawn must return the very same object, which proves it went back to the pool and
    // was not just deactivated.
    EXPECT_EQ(Pool::Spawn(engine::Templates::Get("Pooled")), pooled.Get());
}

// Three cursor pictures: the fake cursor shows one at the mouse in place of the system pointer.
TEST_F(FeedbackTest, TheFakeCursorFollowsTheMouseAndSwitchesItsPictures) {
    auto& cursor = engine::SceneObject::Create("FakeCursor");
    // Kept inactive while the pictures are added, so that the first enabling already finds the
    // full list.
    cursor.SetActive(false);
    auto& fake = cursor.AddComponent<game::FakeCursor>();
    std::vector<engine::SceneObject*> images;
    for (int i = 0; i < 3; ++i) {
        images.push_back(&engine::SceneObject::Create("Cursor" + std::to_string(i), &cursor.GetTransform()));
        fake.CursorImages.emplace_back(images.back());
    }
    auto shown = [&] {
        std::vector<bool> active;
        for (auto* image : images) active.push_back(image->ActiveSelf());
        return active;
    };
    // Keys given in one call are all pressed before the frame runs, so the cursor sees them
    // together.
    auto press = [&](std::initializer_list<engine::KeyCode> keys) {
        for (engine::KeyCode key : keys) engine::Input::PressKey(key);
        RunFrames(1);
    };

    cursor.SetActive(true);
    EXPECT_FALSE(engine::Cursor::Visible());
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    engine::Pointer::MoveTo({300.0f, 400.0f});
    RunFrames(1);
    EXPECT_FLOAT_EQ(cursor.GetTransform().Position().x, 300.0f);
    EXPECT_FLOAT_EQ(cursor.GetTransform().Position().y, 400.0f);

    // K steps backwards and wraps from picture 0 to picture 2; L steps forwards and wraps from 2
    // to 0.
    press({engine::KeyCode::K});
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    press({engine::KeyCode::L});
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    // Keys pressed together: K is tested first and wins.
    press({engine::KeyCode::L, engine::KeyCode::K});
    EXPECT_EQ(fake.CurrentIndex(), 2);

    // Space swaps the fake cursor for the system pointer and back. The index survives the swap, so
    // picture 2 returns and not picture 0.
    press({engine::KeyCode::Space});
    EXPECT_TRUE(engine::Cursor::Visible());
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(fake.IsFakeCursorShown());
    press({engine::KeyCode::Space});
    EXPECT_FALSE(engine::Cursor::Visible());
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));

    // Switching the object off must give the system pointer back, or the player would be left with
    // no cursor at all.
    cursor.SetActive(false);
    EXPECT_TRUE(engine::Cursor::Visible());
}

}  // namespace
