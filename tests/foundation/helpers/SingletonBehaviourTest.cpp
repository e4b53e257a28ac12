/*
 * Exercises a scene singleton that is looked up on first read, cached, and woken at most once.
 * Scenes are built by registered builder functions, and the tests read the instance before, during
 * and after the engine wakes the components. A counter in the test component shows how often the
 * wake hook ran, and captured log warnings show when a lookup found nothing. Inactive objects
 * serve as components that the engine neither wakes nor finds.
 */
#include "foundation/helpers/SingletonBehaviour.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "tests/support/EngineFixture.h"

namespace Game {

// Records how often OnAwake ran and what Instance() returned from inside it.
class Controller : public ZantraUtils::SingletonBehaviour<Controller> {
  public:
    int awakened = 0;
    Controller* seenInside = nullptr;

  protected:
    void OnAwake() override {
        ++awakened;
        seenInside = Instance();  // cached before OnAwake runs: no second lookup
    }
};

// Wakes before the Controller next to it and makes a second copy, which therefore wakes first.
struct SpawnsSecondCopy : engine::Behaviour {
    void Awake() override { engine::SceneObject::Create("Second").AddComponent<Controller>(); }
};

}  // namespace Game

namespace {

using Game::Controller;

class SingletonBehaviourTest : public testsupport::EngineTest {
  protected:
    static std::size_t MissingWarnings() {
        return engine::Log::Count(
            engine::LogType::Warning,
            "An instance of Game.Controller is needed in the scene, but there is none.");
    }
};

TEST_F(SingletonBehaviourTest, ReadBeforeTheEngineWakesTheComponentRunsOnAwakeOnce) {
    Controller* early = nullptr;
    // Starts as true, so the later check also proves that the builder ran.
    bool instantiatedBeforeRead = true;
    engine::SceneManager::RegisterScene("Main", [&](engine::Scene&) {
        engine::SceneObject::Create("A").AddComponent<Controller>();
        // The scene's objects wake once the builder returns; the component can already be found.
        instantiatedBeforeRead = Controller::IsInstantiated();
        // This read finds the component and wakes it on the spot. The engine's own wake after the
        // builder must then leave OnAwake alone, which is why awakened stays at 1.
        early = Controller::Instance();
    });
    engine::SceneManager::LoadSceneNow("Main");
    // IsInstantiated() reports the cache and does not search, so it is false although the
    // component already exists.
    EXPECT_FALSE(instantiatedBeforeRead);
    ASSERT_NE(early, nullptr);
    EXPECT_TRUE(early->IsAwake());
    EXPECT_EQ(early->awakened, 1);
    EXPECT_EQ(early->seenInside, early);
    EXPECT_EQ(Controller::Instance(), early);
    EXPECT_EQ(MissingWarnings(), 0u);
}

TEST_F(SingletonBehaviourTest, SecondCopyDestroysItsWholeObjectWhicheverWakesFirst) {
    for (bool secondWakesFirst : {false, true}) {
        SCOPED_TRACE(secondWakesFirst ? "second wakes first" : "first wakes first");
        // The cached instance and the registered scene would otherwise carry over from the first
        // round.
        engine::Engine::ResetProcessState();
        engine::Log::SetCapture(true);
        engine::SceneManager::RegisterScene("Main", [&](engine::Scene&) {
            auto& first = engine::SceneObject::Create("First");
            // The spawner must be added before the Controller, since the components of an object
            // wake in the order they were added.
            if (secondWakesFirst) first.AddComponent<Game::SpawnsSecondCopy>();
            first.AddComponent<Controller>();
            if (!secondWakesFirst) engine::SceneObject::Create("Second").AddComponent<Controller>();
        });
        engine::SceneManager::LoadSceneNow("Main");
        // Gives the destruction of the duplicate a frame to take effect before Find looks for it.
        RunFrames(1);
        Controller* survivor = Controller::Instance();
        ASSERT_NE(survivor, nullptr);
        EXPECT_EQ(survivor->Object().Name(), "First");
        EXPECT_EQ(survivor->awakened, 1);
        EXPECT_EQ(engine::SceneObject::Find("Second"), nullptr);
        EXPECT_TRUE(engine::Log::Entries().empty());
    }
}

TEST_F(SingletonBehaviourTest, MissingInstanceWarnsOnEveryReadAndGivesNull) {
    EXPECT_EQ(Controller::Instance(), nullptr);
    EXPECT_EQ(Controller::Instance(), nullptr);
    EXPECT_FALSE(Controller::IsInstantiated());
    // A failed lookup is not cached, so each read searches and warns again. IsInstantiated() adds
    // no warning of its own.
    EXPECT_EQ(MissingWarnings(), 2u);
}

TEST_F(SingletonBehaviourTest, WakingWithNoFindableCopyWarnsTwice) {
    auto& hidden = engine::SceneObject::Create("Hidden");
    hidden.SetActive(false);
    Controller& c = hidden.AddComponent<Controller>();
    c.Awake();  // the waking rule itself, on a component that no find can see
    EXPECT_EQ(MissingWarnings(), 2u);
    // With no instance to be found, the component does not take the place itself and its hook is
    // not run.
    EXPECT_EQ(c.awakened, 0);
}

TEST_F(SingletonBehaviourTest, AfterASceneChangeTheNextReadFindsTheNewScenesCopy) {
    auto build = [](engine::Scene&) { engine::SceneObject::Create("C").AddComponent<Controller>(); };
    engine::SceneManager::RegisterScene("One", build);
    engine::SceneManager::RegisterScene("Two", build);
    engine::SceneManager::LoadSceneNow("One");
    // A raw pointer would dangle after the next load; the Ref turns false once its component is
    // destroyed.
    engine::Ref<Controller> first(Controller::Instance());
    engine::SceneManager::LoadSceneNow("Two");
    EXPECT_FALSE(first);
    Controller* second = Controller::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->awakened, 1);
}

TEST_F(SingletonBehaviourTest, SetInstanceReplacesTheCacheWithoutOnAwake) {
    auto& hidden = engine::SceneObject::Create("Hidden");
    hidden.SetActive(false);
    Controller& c = hidden.AddComponent<Controller>();
    Controller::SetInstance(&c);
    EXPECT_TRUE(Controller::IsInstantiated());
    // The object is inactive and cannot be found by a search, so this pointer can only come from
    // the cache.
    EXPECT_EQ(Controller::Instance(), &c);
    EXPECT_EQ(c.awakened, 0);
}

}  // namespace
