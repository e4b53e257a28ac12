/*
 * Checks when the engine calls a behaviour's callbacks as objects are created, switched on and
 * off, reparented, destroyed and stepped through frames. Probe components write each callback to
 * the shared gLog, and a test can hang an action on a probe to change the object from inside a
 * callback. Tests set up objects, often clear the log to drop the wake-up entries, run frames of a
 * chosen length and compare the exact sequence. SetUp empties the log, so no entries pass from one
 * test to the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::SceneObject;

// One log for all probes, so the order between different objects can be checked as well as the
// order within one.
std::vector<std::string> gLog;

// Records every callback as "<name>.<callback>" and runs optional actions inside chosen callbacks.
struct Probe : engine::Behaviour {
    std::string id;
    // Each action runs after its callback has been noted, so whatever it triggers appears later in
    // the log. An empty one is skipped.
    std::function<void(Probe&)> onAwake, onEnable, onStart, onUpdate, onDisable, onDestroy;
    explicit Probe(std::string name) : id(std::move(name)) {}
    void Note(const char* what) { gLog.push_back(id + "." + what); }
    void Awake() override {
        Note("Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override {
        Note("OnEnable");
        if (onEnable) onEnable(*this);
    }
    void Start() override {
        Note("Start");
        if (onStart) onStart(*this);
    }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override {
        Note("OnDisable");
        if (onDisable) onDisable(*this);
    }
    void OnDestroy() override {
        Note("OnDestroy");
        if (onDestroy) onDestroy(*this);
    }
};

using Log = std::vector<std::string>;

class LifecycleTest : public testsupport::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        gLog.clear();
    }
    // Shorter than the 0.02 s fixed step: three such frames add up to 0.012 s, so the exact logs
    // of the tests using it contain no FixedUpdate.
    static constexpr double kShort = 0.004;
};

TEST_F(LifecycleTest, NewObjectWakesAtOnceAndStartsBeforeItsFirstUpdate) {
    auto& o = SceneObject::Create("a");
    o.AddComponent<Probe>("a");
    EXPECT_EQ(gLog, (Log{"a.Awake", "a.OnEnable"}));
    RunFrames(2, kShort);
    // Awake and OnEnable came from AddComponent itself; Start appears once, in the first frame
    // only.
    EXPECT_EQ(gLog, (Log{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.Update",
                         "a.LateUpdate"}));
}

TEST_F(LifecycleTest, UnderAnInactiveParentNothingRunsUntilActivated) {
    auto& parent = SceneObject::Create("p");
    parent.SetActive(false);
    auto& child = SceneObject::Create("c", &parent.GetTransform());
    auto& probe = child.AddComponent<Probe>("c");
    RunFrames(1, kShort);
    EXPECT_TRUE(gLog.empty());
    EXPECT_FALSE(child.ActiveInHierarchy());
    parent.SetActive(true);
    // Activation wakes the child inside SetActive, with no frame in between.
    EXPECT_EQ(gLog, (Log{"c.Awake", "c.OnEnable"}));
    parent.SetActive(false);
    EXPECT_EQ(gLog.back(), "c.OnDisable");
    gLog.clear();
    probe.SetEnabled(false);  // disabled while inactive: no callback now, none on reactivation
    parent.SetActive(true);
    EXPECT_TRUE(gLog.empty());
    probe.SetEnabled(true);
    // Awake is not repeated: the probe already woke at the first activation, so enabling it now
    // only gives OnEnable.
    EXPECT_EQ(gLog, (Log{"c.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledBehaviourStillWakesButNeverStartsUntilEnabled) {
    auto& o = SceneObject::Create("a");
    // The object is switched off before the probe is added, because on an active object
    // AddComponent would wake and enable the probe before SetEnabled(false) could run.
    o.SetActive(false);
    auto& p = o.AddComponent<Probe>("a");
    p.SetEnabled(false);
    o.SetActive(true);
    RunFrames(1, kShort);
    // Waking depends on the object being active; OnEnable, Start and the frame callbacks also need
    // the behaviour to be enabled.
    EXPECT_EQ(gLog, (Log{"a.Awake"}));
    p.SetEnabled(true);
    RunFrames(1, kShort);
    EXPECT_EQ(gLog, (Log{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    auto& o = SceneObject::Create("a");
    auto& p = o.AddComponent<Probe>("a");
    // Refs are used for the checks after the frame, since o and p then refer to destroyed objects.
    engine::Ref<Probe> ref(p);
    engine::Ref<SceneObject> objRef(o);
    // A full frame first, so that Start is over and the next log holds only the frame that
    // destroys the object.
    RunFrames(1, kShort);
    gLog.clear();
    p.onUpdate = [](Probe& self) { SceneObject::Destroy(self.Object()); };
    RunFrames(1, kShort);
    // The object is gone after the frame; late callbacks of that frame are skipped.
    EXPECT_EQ(gLog, (Log{"a.Update", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(objRef);
    EXPECT_EQ(SceneObject::Find("a"), nullptr);
}

TEST_F(LifecycleTest, DestroyOrDeactivateDuringWakeStopsFurtherCallbacks) {
    struct Case {
        const char* name;
        std::function<void(Probe&)> inAwake;
        Log expected;
    };
    std::vector<Case> cases = {
        {"destroy", [](Probe& p) { SceneObject::Destroy(p.Object()); }, Log{"a.Awake", "a.OnDestroy"}},
        {"deactivate", [](Probe& p) { p.Object().SetActive(false); }, Log{"a.Awake"}},
    };
    for (auto& c : cases) {
        gLog.clear();
        engine::Log::SetCapture(true);
        auto& o = SceneObject::Create("a");
        // Off while both probes and the action are put in place, so that the whole wake happens
        // inside the SetActive(true) below.
        o.SetActive(false);
        auto& p = o.AddComponent<Probe>("a");
        // The second probe must stay silent: no expected log has an entry for b, because what
        // happens in a's Awake also stops the wake of the components after it.
        auto& second = o.AddComponent<Probe>("b");
        (void)second;
        p.onAwake = c.inAwake;
        o.SetActive(true);
        RunFrames(2, kShort);
        // In the destroy case a did wake, so it gets OnDestroy, but it was never enabled and so
        // gets no OnDisable.
        EXPECT_EQ(gLog, c.expected) << c.name;
        engine::Engine::ResetProcessState();
        RunFrames(1, kShort);
    }
}

TEST_F(LifecycleTest, ObjectMadeInsideAnotherCallbackStartsNextFrame) {
    auto& o = SceneObject::Create("a");
    auto& p = o.AddComponent<Probe>("a");
    RunFrames(1, kShort);
    gLog.clear();
    p.onUpdate = [](Probe& self) {
        // Removes the action first, so that the second frame does not create another b.
        self.onUpdate = nullptr;
        SceneObject::Create("b").AddComponent<Probe>("b");
    };
    RunFrames(2, kShort);
    // b wakes in the middle of the first frame but takes no part in the rest of it, not even
    // LateUpdate. In the second frame its Start comes before a's Update.
    EXPECT_EQ(gLog, (Log{"a.Update", "b.Awake", "b.OnEnable", "a.LateUpdate", "b.Start", "a.Update",
                         "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheWholeSubtreeInHierarchyOrder) {
    auto& root = SceneObject::Create("r");
    root.AddComponent<Probe>("r");
    auto& c1 = SceneObject::Create("c1", &root.GetTransform());
    c1.AddComponent<Probe>("c1");
    auto& g = SceneObject::Create("g", &c1.GetTransform());
    g.AddComponent<Probe>("g");
    auto& c2 = SceneObject::Create("c2", &root.GetTransform());
    c2.AddComponent<Probe>("c2");
    c2.SetActive(false);
    gLog.clear();
    root.SetActive(false);
    // A parent comes before its children, and a child's subtree before the next sibling: r, c1,
    // then g below c1. c2 was already off and has nothing to disable.
    EXPECT_EQ(gLog, (Log{"r.OnDisable", "c1.OnDisable", "g.OnDisable"}));
    gLog.clear();
    root.SetActive(true);
    // c2 stays inactive by its own flag.
    EXPECT_EQ(gLog, (Log{"r.OnEnable", "c1.OnEnable", "g.OnEnable"}));
    gLog.clear();
    // The disable callbacks run through the whole subtree before the first destroy callback.
    SceneObject::Destroy(root);
    RunFrames(1, kShort);
    // An object waiting for its destruction gets no more per-frame callbacks; c2 woke when it was made
    // (before it was switched off), so it gets its destroy callback too.
    EXPECT_EQ(gLog, (Log{"r.OnDisable", "c1.OnDisable", "g.OnDisable", "r.OnDestroy", "c1.OnDestroy",
                         "g.OnDestroy", "c2.OnDestroy"}));
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveParentDeactivates) {
    auto& hidden = SceneObject::Create("hidden");
    hidden.SetActive(false);
    auto& o = SceneObject::Create("o");
    o.AddComponent<Probe>("o");
    gLog.clear();
    // The object's own active flag stays on, so only its place in the hierarchy decides here. Both
    // moves take effect inside SetParent, without a frame.
    o.GetTransform().SetParent(&hidden.GetTransform());
    EXPECT_EQ(gLog, (Log{"o.OnDisable"}));
    o.GetTransform().SetParent(nullptr);
    EXPECT_EQ(gLog, (Log{"o.OnDisable", "o.OnEnable"}));
    EXPECT_TRUE(o.ActiveInHierarchy());
}

TEST_F(LifecycleTest, ExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
    auto& o = SceneObject::Create("a");
    auto& p = o.AddComponent<Probe>("a");
    // A second object, to show that a failure in one object does not cost another its Update.
    auto& q = SceneObject::Create("b").AddComponent<Probe>("b");
    (void)q;
    p.onUpdate = [](Probe&) { throw std::runtime_error("bad update"); };
    RunFrames(1, kShort);
    EXPECT_EQ(engine::Log::Count(engine::LogType::Exception, "bad update"), 1u);
    EXPECT_NE(std::find(gLog.begin(), gLog.end(), "b.Update"), gLog.end());
    // The failing probe stays in use: it still gets LateUpdate in the same frame.
    EXPECT_NE(std::find(gLog.begin(), gLog.end(), "a.LateUpdate"), gLog.end());
}

TEST_F(LifecycleTest, DestroyedComponentLeavesItsObject) {
    auto& o = SceneObject::Create("a");
    auto& p = o.AddComponent<Probe>("a");
    engine::Ref<Probe> ref(p);
    SceneObject::Destroy(p);
    // Destroying a component is deferred just like destroying an object, so it is still there
    // until the frame ends.
    EXPECT_TRUE(ref);
    RunFrames(1, kShort);
    EXPECT_FALSE(ref);
    EXPECT_EQ(o.GetComponent<Probe>(), nullptr);
    EXPECT_TRUE(o.IsAlive());
    // The transform cannot be destroyed on its own.
    SceneObject::Destroy(o.GetTransform());
    RunFrames(1, kShort);
    // The request is answered with a logged error, not an exception.
    EXPECT_EQ(engine::Log::Count(engine::LogType::Error, "transform"), 1u);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForScaledTime) {
    auto& o = SceneObject::Create("a");
    engine::Ref<SceneObject> ref(o);
    SceneObject::Destroy(o, 0.5f);
    RunFor(0.49, 0.01);
    EXPECT_TRUE(ref);
    // The clock stands near 0.49 s here; two more frames of 0.01 s bring it to about 0.51 s, past
    // the 0.5 s delay.
    RunFrames(2, 0.01);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, FixedUpdateRunsPerDueStep) {
    struct Case {
        double dt;
        int frames;
        int expectedSteps;
    };
    // Frames shorter than the 0.02 s step skip steps; longer ones run several in one frame.
    for (Case c : {Case{0.01, 4, 2}, Case{0.02, 3, 3}, Case{0.05, 2, 5}, Case{1.0 / 60, 6, 5}}) {
        // Without a fresh start, the object of an earlier case would go on logging under the same
        // name and raise the count.
        engine::Engine::ResetProcessState();
        engine::Log::SetCapture(true);
        gLog.clear();
        SceneObject::Create("a").AddComponent<Probe>("a");
        RunFrames(1, 0.0);  // start
        gLog.clear();
        RunFrames(c.frames, c.dt);
        // Total time divided by the step gives the count: 4 x 0.01 = 0.04 s is 2 steps, 3 x 0.02 =
        // 0.06 s is 3, 2 x 0.05 = 0.1 s is 5, and 6 / 60 = 0.1 s is 5.
        EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "a.FixedUpdate"), c.expectedSteps) << "dt " << c.dt;
    }
}

TEST_F(LifecycleTest, TimeScaleZeroStopsScaledTimeAndFixedStepsOnly) {
    SceneObject::Create("a").AddComponent<Probe>("a");
    engine::Time::SetTimeScale(0.0f);
    // Ten frames of 0.1 s make 1.0 s of unscaled time, while scaled time stays at zero. Update
    // still runs once per frame.
    RunFrames(10, 0.1);
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "a.FixedUpdate"), 0);
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "a.Update"), 10);
    EXPECT_DOUBLE_EQ(engine::Time::GameTime(), 0.0);
    EXPECT_FLOAT_EQ(engine::Time::DeltaTime(), 0.0f);
    EXPECT_NEAR(engine::Time::UnscaledTime(), 1.0, 1e-9);
    EXPECT_NEAR(engine::Time::RealtimeSinceStartup(), 1.0, 1e-9);
    engine::Time::SetTimeScale(-1.0f);
    // A negative scale is held at zero, so scaled time cannot run backwards.
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0f);
}

TEST_F(LifecycleTest, PostedWorkRunsAtTheStartOfTheNextFrame) {
    auto& p = SceneObject::Create("a").AddComponent<Probe>("a");
    RunFrames(1, kShort);
    gLog.clear();
    engine::Engine::Post([] { gLog.push_back("posted"); });
    (void)p;
    RunFrames(1, kShort);
    // The posted entry stands before a's Update, so posted work can prepare state that the same
    // frame's updates read.
    EXPECT_EQ(gLog, (Log{"posted", "a.Update", "a.LateUpdate"}));
}

}  // namespace
