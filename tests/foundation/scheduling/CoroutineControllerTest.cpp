/*
 * Pins down, frame by frame, when routines started through CoroutineController run, end and
 * report, and which starts a live key turns away. The tests start routines, advance the engine's
 * frames, and compare the lines that routines and callbacks wrote through Mark into one shared
 * list. Untracked waits begin inside the call, while a keyed routine takes its first step in the
 * next frame, so the same wait ends one frame later under a key. A stop has two parts: the key is
 * freed and the scheduler event raised at once, but the routine's own callback reports only when
 * its current wait is over.
 */
#include "foundation/scheduling/CoroutineController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "foundation/scheduling/CoroutineWorker.h"
#include "foundation/scheduling/EnumeratorExtensions.h"
#include "tests/support/EngineFixture.h"

namespace {

using ::testing::ElementsAre;
using ZantraCoroutine::ActionExtensions;
using ZantraCoroutine::CoroutineController;
using ZantraCoroutine::CoroutineWorker;
using ZantraCoroutine::EnumeratorExtensions;
using ZantraCoroutine::ZanCoroutine;

// The list is a function static, so it outlives a single test and an engine reset; whoever needs
// it empty has to clear it.
std::vector<std::string>& Trace() {
    static std::vector<std::string> lines;
    return lines;
}
// The prefix is the engine's frame count at the moment of the call, so "2:b step" proves both that
// the step ran and that it ran in frame 2.
void Mark(const std::string& text) {
    Trace().push_back(std::to_string(engine::Time::FrameCount()) + ":" + text);
}

// Routines defined by a class, so that they carry a generated key.
class Blinker {
  public:
    // Marks frames + 1 times, once on the first step and once after each frame wait: started under
    // a key before frame 1, Blink("b", 1) marks in frames 1 and 2. The label is taken by value so
    // that it lives in the coroutine frame; a reference to the caller's temporary would dangle by
    // the first step.
    engine::Routine Blink(std::string label, int frames) {
        Mark(label + " step");
        for (int i = 0; i < frames; ++i) {
            co_await engine::NextFrame();
            Mark(label + " step");
        }
    }
    // The wait begins at the first step, not at the call, and runs on the real clock, so the time
    // scale does not stretch it.
    engine::Routine Sleep(std::string label, float seconds) {
        co_await engine::WaitForSecondsRealtime(seconds);
        Mark(label + " woke");
    }
    // The predicate is moved into the wait, but what it captures by reference must stay alive
    // until the wait ends, even after the routine is stopped.
    engine::Routine UntilTrue(std::function<bool()> predicate) {
        co_await engine::WaitUntil(std::move(predicate));
        Mark("condition met");
    }
    // Throws on its second step, so the failure comes out of a running frame and not out of the
    // call that started it.
    engine::Routine Fails() {
        co_await engine::NextFrame();
        throw std::runtime_error("blink failed");
    }
};
// Adds nothing of its own: Blink called on it is still Blinker's method, which is what lets a
// subclass share the generated key.
class FastBlinker : public Blinker {};

engine::Routine FreeStanding() {
    co_return;
}

class CoroutineControllerTest : public testsupport::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Without this, lines left by an earlier test would show up in the exact comparisons of
        // the next one.
        Trace().clear();
    }
    // Runs frames of dt until the trace gains a line, at most `limit` frames; the frame it came in, or -1.
    static int FrameOfFirstMark(double dt, int limit = 40) {
        // The result counts frames from the call, not from engine start; the two agree only when
        // the engine was reset just before.
        for (int f = 1; f <= limit; ++f) {
            engine::Engine::RunFrame(dt);
            if (!Trace().empty()) return f;
        }
        return -1;
    }
    // Builds an end callback that tells the two endings apart: true writes "stopped", false writes
    // "finished". The label is copied into the closure, which outlives this call.
    static CoroutineController::OnFinished Report(std::string label) {
        return [label](bool stopped) { Mark(label + (stopped ? " stopped" : " finished")); };
    }
};

// Measures each wait by the first frame in which its action marks, across tracked and untracked
// starts, real and scaled clocks.
TEST_F(CoroutineControllerTest, UntrackedWaitsStartInTheFrameOfTheCallAndKeyedOnesOneFrameLater) {
    // Frames of 0.25 s, the call made before frame 1 (clocks at 0); fixed step 0.5 s.
    struct Case {
        const char* name;
        float timeScale;
        std::function<void()> start;
        int frame;  // of the action; -1 for never (within 40 frames)
    };
    auto action = [] { Mark("action"); };
    // Untracked, 1 s from clock 0 is reached in frame 4 (4 × 0.25). Keyed, the wait begins in
    // frame 1 at 0.25 and ends at 1.25, frame 5. At scale 0.5 a frame adds 0.125 of scaled time,
    // giving 8 and 9. The fixed-step rows fit a wait of 0.5 s: frame 2, or from 0.25 to 0.75,
    // frame 3, under a key. At scale 0 the scaled clock stands still, hence -1, while real waits
    // are unaffected.
    const Case cases[] = {
        {"untracked real 1 s", 1, [&] { CoroutineController::DoAfterGivenTime(1.0f, action); }, 4},
        {"keyed real 1 s", 1, [&] { CoroutineController::DoAfterGivenTime(1.0f, action, "k"); }, 5},
        {"untracked scaled 1 s at scale 0.5", 0.5f,
         [&] { CoroutineController::DoAfterGivenTime(1.0f, action, std::nullopt, false, false); }, 8},
        {"keyed scaled 1 s at scale 0.5", 0.5f,
         [&] { CoroutineController::DoAfterGivenTime(1.0f, action, "k", false, false); }, 9},
        {"untracked scaled at scale 0", 0,
         [&] { CoroutineController::DoAfterGivenTime(1.0f, action, std::nullopt, false, false); }, -1},
        {"keyed real at scale 0", 0, [&] { CoroutineController::DoAfterGivenTime(1.0f, action, "k"); }, 5},
        {"untracked fixed step", 1, [&] { CoroutineController::DoAfterFixedUpdate(action); }, 2},
        {"keyed fixed step", 1, [&] { CoroutineController::DoAfterFixedUpdate(action, "k"); }, 3},
        {"scaled fixed step at scale 0", 0,
         [&] { CoroutineController::DoAfterFixedUpdate(action, std::nullopt, false); }, -1},
        {"untracked condition already true", 1,
         [&] { CoroutineController::DoAfterCondition([] { return true; }, action); }, 1},
        {"keyed condition already true", 1,
         [&] { CoroutineController::DoAfterCondition([] { return true; }, action, "k"); }, 2},
        {"keyed routine's first step", 1,
         [&] {
             // The lambda is called on the spot and its closure dies with this statement, long
             // before the routine's first step. That works because it captures nothing; captures
             // would be gone by then.
             CoroutineController::StartCoroutine(
                 []() -> engine::Routine {
                     Mark("action");
                     co_return;
                 }(),
                 "k");
         },
         1},
        {"shorthand delayed action (real time)", 0,
         [&] { ActionExtensions::DoAfterGivenTime(action, 1.0f, "k"); }, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case counts from frame 1 with clocks at 0 and reuses the key "k", so no state may
        // carry over. The fixed step and the time scale are set after the reset so that they apply
        // to this case.
        engine::Engine::ResetProcessState();
        engine::Log::SetCapture(true);
        Trace().clear();
        engine::Time::SetFixedDeltaTime(0.5f);
        engine::Time::SetTimeScale(c.timeScale);
        c.start();
        // Nothing runs inside the call.
        EXPECT_TRUE(Trace().empty());
        EXPECT_EQ(FrameOfFirstMark(0.25), c.frame);
    }
}

TEST_F(CoroutineControllerTest, StartCoroutineUnderALiveKeyIsDroppedUnlessOverridden) {
    Blinker b;
    CoroutineController::StartCoroutine(b.Blink("first", 3), "k", false, Report("first"));
    // Refused because "k" is live: its body never steps and its callback never reports, so no
    // "dropped" line may appear below.
    CoroutineController::StartCoroutine(b.Blink("dropped", 3), "k", false, Report("dropped"));
    RunFrames(1);
    // The third argument overrides: the live routine is stopped and this one takes over the key.
    // It steps in frames 2 and 3, while "first", which would have stepped up to frame 4, falls
    // silent.
    CoroutineController::StartCoroutine(b.Blink("second", 1), "k", true, Report("second"));
    EXPECT_THAT(Trace(), ElementsAre("1:first step"));
    RunFrames(3);
    EXPECT_THAT(Trace(),
                ElementsAre("1:first step",
                            // the stopped one reports when its frame wait ends, unstepped
                            "2:first stopped", "2:second step", "3:second step", "3:second finished"));
    EXPECT_FALSE(CoroutineController::IsCoroutineRunning("k"));
    EXPECT_TRUE(CoroutineController::Coroutines().empty());
}

// The scheduler event and the routine's own callback are watched separately, because a stop
// triggers them at different times.
TEST_F(CoroutineControllerTest, KeyedDelayStoppedBeforeItsTimeNeverRunsAndReportsWhenItsWaitEnds) {
    // Frames of 0.5 s. The routine's ten-second wait begins in frame 1 (t = 0.5) and ends in frame 21.
    Blinker b;
    std::vector<std::string> events;
    CoroutineController::CoroutineFinished().Subscribe(
        engine::Delegate<ZanCoroutine&, bool>::Wrap([&](ZanCoroutine& r, bool stopped) {
            events.push_back(r.Key() + (stopped ? " stopped" : " finished") + " in frame " +
                             std::to_string(engine::Time::FrameCount()));
        }));
    CoroutineController::StartCoroutine(b.Sleep("sleeper", 10.0f), "sleep", false, Report("sleeper"));
    // Its wait would run from 0.5 to 3.5, ending in frame 7. The stop after frame 4 comes before
    // that, so the action must leave no mark.
    CoroutineController::DoAfterGivenTime(
        3.0f, [] { Mark("delayed action"); }, "delay");
    RunFrames(4, 0.5);
    CoroutineController::StopCoroutine("sleep");
    CoroutineController::StopCoroutine("delay");
    EXPECT_FALSE(CoroutineController::IsCoroutineRunning("sleep"));
    EXPECT_FALSE(CoroutineController::IsCoroutineRunning("delay"));
    EXPECT_THAT(events, ElementsAre("sleep stopped in frame 4", "delay stopped in frame 4"));
    // Runs on to frame 34, past the ends of both waits, so a late action would be caught.
    RunFrames(30, 0.5);
    EXPECT_THAT(Trace(), ElementsAre("21:sleeper stopped"));
}

TEST_F(CoroutineControllerTest, StoppedConditionKeepsBeingTestedAndReportsOnlyOnceTrue) {
    bool flag = false;
    int tests = 0;
    Blinker b;
    CoroutineController::StartCoroutine(b.UntilTrue([&] {
        ++tests;
        return flag;
    }),
                                        "cond", false, Report("cond"));
    RunFrames(3);  // frame 1 steps the routine, frames 2 and 3 test the predicate
    CoroutineController::StopCoroutine("cond");
    RunFrames(3);
    // Frames 2 and 3 gave two tests before the stop and frames 4 to 6 three more: stopping does
    // not cancel the wait on the predicate.
    EXPECT_EQ(tests, 5);
    EXPECT_TRUE(Trace().empty());
    flag = true;
    RunFrames(2);
    // Frame 7 makes the sixth test, which succeeds and ends the wait; frame 8 tests nothing.
    // "condition met" is absent because the stopped routine is not resumed past its wait.
    EXPECT_EQ(tests, 6);
    EXPECT_THAT(Trace(), ElementsAre("7:cond stopped"));
}

TEST_F(CoroutineControllerTest, KeyStaysRegisteredThroughTheLastStepAndTheFinishCallback) {
    Blinker b;
    std::vector<std::string> seen;
    CoroutineController::DoAfterGivenTime(
        0.0f,
        [&] {
            seen.push_back(std::string("in action: registered ") +
                           (CoroutineController::Coroutines().contains("k") ? "yes" : "no") + ", running " +
                           (CoroutineController::IsCoroutineRunning("k") ? "yes" : "no"));
            // The key is still held while its action runs, so an action cannot reschedule itself
            // under its own key without overriding.
            CoroutineController::DoAfterGivenTime(
                0.0f, [] { Mark("dropped from the action"); }, "k");
        },
        "k");
    // With no frames to wait for, this routine steps and ends in frame 1. The zero-second delay
    // above only begins its wait in frame 1 and acts in frame 2, so this callback is seen first
    // although it was started second.
    CoroutineController::StartCoroutine(b.Blink("own", 0), "own", false, [&](bool stopped) {
        seen.push_back(std::string("in onFinished(") + (stopped ? "true" : "false") + "): registered " +
                       (CoroutineController::Coroutines().contains("own") ? "yes" : "no"));
        CoroutineController::StartCoroutine(b.Blink("dropped from onFinished", 0), "own");
    });
    RunFrames(5);
    EXPECT_THAT(
        seen, ElementsAre("in onFinished(false): registered yes", "in action: registered yes, running yes"));
    EXPECT_THAT(Trace(), ElementsAre("1:own step"));
    EXPECT_TRUE(CoroutineController::Coroutines().empty());
    // Once ended, the key is free again.
    CoroutineController::StartCoroutine(b.Blink("later", 0), "own");
    RunFrames(1);
    EXPECT_THAT(Trace(), ElementsAre("1:own step", "6:later step"));
}

TEST_F(CoroutineControllerTest, RoutineThatEndsByItselfReportsFinishedAndRaisesTheSchedulerEvent) {
    Blinker b;
    std::vector<std::string> events;
    CoroutineController::CoroutineStarted().Subscribe(engine::Delegate<ZanCoroutine&>::Wrap(
        [&](ZanCoroutine& r) { events.push_back("started " + r.Key() + (r.Running() ? " running" : "")); }));
    CoroutineController::CoroutineFinished().Subscribe(
        engine::Delegate<ZanCoroutine&, bool>::Wrap([&](ZanCoroutine& r, bool stopped) {
            events.push_back(std::to_string(engine::Time::FrameCount()) + ": finished " + r.Key() +
                             (stopped ? " stopped" : " ended"));
        }));
    CoroutineController::StartCoroutine(b.Blink("b", 1), "k", false, Report("b"));
    // Checked before a frame has run: the start event is raised inside StartCoroutine, with the
    // routine already counted as running.
    EXPECT_THAT(events, ElementsAre("started k running"));
    RunFrames(3);
    EXPECT_THAT(Trace(), ElementsAre("1:b step", "2:b step", "2:b finished"));
    EXPECT_THAT(events, ElementsAre("started k running", "2: finished k ended"));
}

TEST_F(CoroutineControllerTest, ResetLeavesRunningRoutinesUntrackedAndFreesTheirKeys) {
    Blinker b;
    CoroutineController::DoAfterGivenTime(
        1.0f, [] { Mark("old action"); }, "k");
    CoroutineController::StartCoroutine(b.Blink("old", 2), "blink", false, Report("old"));
    RunFrames(1, 0.25);
    // Reset forgets the keys but does not stop the routines: the delay begun at 0.25 still fires
    // at 1.25, frame 5, and "old" keeps stepping to its normal end in frame 3.
    CoroutineController::Reset();
    EXPECT_FALSE(CoroutineController::IsCoroutineRunning("k"));
    CoroutineController::StopCoroutine("k");  // nothing: the key is not registered any more
    // A new start under an old key is accepted, and the old routine's end does not untrack it.
    CoroutineController::StartCoroutine(b.Blink("new", 5), "blink", false, Report("new"));
    RunFrames(5, 0.25);
    // The old routine ended in frame 3 under the same key. If that end removed the entry by key
    // alone, the new routine, which steps until frame 7, would already be untracked here.
    EXPECT_TRUE(CoroutineController::IsCoroutineRunning("blink"));
    EXPECT_THAT(Trace(), ElementsAre("1:old step", "2:old step", "2:new step", "3:old step", "3:old finished",
                                     "3:new step", "4:new step", "5:old action", "5:new step", "6:new step"));
}

TEST_F(CoroutineControllerTest, ResetDropsEverySubscriberIncludingTheHosts) {
    int raised = 0;
    CoroutineController::CoroutineStarted().Subscribe(
        engine::Delegate<ZanCoroutine&>::Wrap([&](ZanCoroutine&) { ++raised; }));
    CoroutineController::DoAfterGivenTime(1.0f, {}, "a");
    EXPECT_EQ(raised, 1);
    // The host's list is filled from the controller's events, as the second half shows: once Reset
    // has dropped its subscription, "b" is not added and "a" stays listed.
    EXPECT_THAT(CoroutineWorker::Instance().ActiveCoroutines(), ElementsAre("a"));
    CoroutineController::Reset();
    CoroutineController::DoAfterGivenTime(1.0f, {}, "b");
    EXPECT_EQ(raised, 1);
    EXPECT_THAT(CoroutineWorker::Instance().ActiveCoroutines(), ElementsAre("a"));
}

TEST_F(CoroutineControllerTest, GeneratedKeysAreSharedAcrossInstancesAndSubclasses) {
    Blinker one, two;
    FastBlinker sub;
    // The generated key joins the name of the class that defines the method and the method's name,
    // with no part for the instance or the arguments. The routines passed in serve only to derive
    // it and are never stepped.
    EXPECT_EQ(CoroutineController::GenerateKey(one.Blink("x", 0)), "BlinkerBlink");
    EXPECT_EQ(CoroutineController::GenerateKey(sub.Blink("x", 0)), "BlinkerBlink");
    EXPECT_EQ(CoroutineController::GenerateKey(FreeStanding()), "");
    EXPECT_EQ(CoroutineController::GenerateKey(engine::Routine()), "");

    CoroutineController::StartCoroutine(one.Blink("one", 5));
    CoroutineController::StartCoroutine(two.Blink("two", 5));  // dropped: same generated key
    CoroutineController::StartCoroutine(sub.Blink("sub", 5), false);
    // A routine created just for the query: only its key is used, so no "query step" line appears.
    EXPECT_TRUE(CoroutineController::IsCoroutineRunning(two.Blink("query", 0)));
    RunFrames(1);
    // Takes over from "one", which was started without a callback and therefore leaves no
    // "stopped" line.
    EnumeratorExtensions::StartCoroutine(sub.Blink("override", 5), true, Report("override"));
    RunFrames(1);
    CoroutineController::StopCoroutine(two.Blink("stopper", 0));  // a new instance stops the running one
    EXPECT_FALSE(CoroutineController::IsCoroutineRunning("BlinkerBlink"));
    RunFrames(2);
    EXPECT_THAT(Trace(), ElementsAre("1:one step", "2:override step", "3:override stopped"));
}

TEST_F(CoroutineControllerTest, EmptyKeyIsAKeyLikeAnyOther) {
    CoroutineController::StartCoroutine(FreeStanding(), false, Report("free"));
    EXPECT_TRUE(CoroutineController::IsCoroutineRunning(""));
    // Refused like a start under another live key, so "second" does not report.
    CoroutineController::StartCoroutine(FreeStanding(), "", false, Report("second"));
    CoroutineController::StopCoroutine(engine::Routine());  // an empty routine stops nothing
    EXPECT_TRUE(CoroutineController::IsCoroutineRunning(""));
    EnumeratorExtensions::StopCoroutine(engine::Routine(), "");  // the key form ignores the routine
    EXPECT_FALSE(CoroutineController::IsCoroutineRunning(""));
    RunFrames(1);
    // The stop came before the first step, yet the routine still reports in frame 1, as stopped
    // and not as finished.
    EXPECT_THAT(Trace(), ElementsAre("1:free stopped"));
}

// A routine with no body is accepted and ends normally. The second frame shows that it reports
// only once.
TEST_F(CoroutineControllerTest, EmptyRoutineUnderAKeyFinishesNextFrame) {
    CoroutineController::StartCoroutine(engine::Routine(), "none", false, Report("none"));
    RunFrames(2);
    EXPECT_THAT(Trace(), ElementsAre("1:none finished"));
}

TEST_F(CoroutineControllerTest, KeyedFixedStepConditionAndInternalStartsUnderALiveKeyAreRefused) {
    // The wait runs from 0.25 to 5.25, frame 21, so the key stays held while the three starts
    // below are tried. Had one been accepted, its mark would come far earlier than frame 21.
    CoroutineController::DoAfterGivenTime(
        5.0f, [] { Mark("live"); }, "k");
    CoroutineController::DoAfterFixedUpdate([] { Mark("fixed"); }, "k");
    CoroutineController::DoAfterCondition([] { return true; }, [] { Mark("condition"); }, "k");
    CoroutineController::StartCoroutine(std::string("k"),
                                        CoroutineController::WaitInRealtime(0.0f, [] { Mark("internal"); }));
    // Six seconds are 24 frames, enough to pass frame 21.
    RunFor(6.0, 0.25);
    EXPECT_THAT(Trace(), ElementsAre("21:live"));
}

TEST_F(CoroutineControllerTest, UntrackedStartsCannotBeQueriedAndAnyNumberRunAtOnce) {
    for (int i = 0; i < 3; ++i)
        CoroutineController::DoAfterGivenTime(0.5f, [i] { Mark("action " + std::to_string(i)); });
    // The three waits are pending at this point, yet the registry holds none of them, so they can
    // be neither looked up nor stopped by key.
    EXPECT_TRUE(CoroutineController::Coroutines().empty());
    RunFrames(2, 0.25);
    // All three end at 0.5 s, frame 2, and run in the order they were started.
    EXPECT_THAT(Trace(), ElementsAre("2:action 0", "2:action 1", "2:action 2"));
}

TEST_F(CoroutineControllerTest, FailingKeyedRoutineIsLoggedAndFreesItsKeyWithoutItsCallback) {
    Blinker b;
    CoroutineController::StartCoroutine(b.Fails(), "k", false, Report("failing"));
    RunFrames(3);
    // The throw happens in frame 2 and goes to the log exactly once instead of escaping from
    // RunFrames. The end callback is skipped, so a caller that relies on it gets no notice of a
    // failure.
    EXPECT_EQ(engine::Log::Count(engine::LogType::Exception, "blink failed"), 1u);
    EXPECT_TRUE(Trace().empty());
    EXPECT_FALSE(CoroutineController::Coroutines().contains("k"));
    CoroutineController::DoAfterGivenTime(
        0.0f, [] { Mark("after"); }, "k");
    RunFrames(2);
    // Started after frame 3, the new routine steps in frame 4 and acts in frame 5, which proves
    // that the failed one released the key.
    EXPECT_THAT(Trace(), ElementsAre("5:after"));
}

TEST_F(CoroutineControllerTest, HostIsOnePersistentObjectThatSurvivesSceneLoads) {
    engine::SceneManager::RegisterScene("Other", [](engine::Scene&) {});
    // Started before the load, with its wait already running, so the action can only arrive if the
    // host and its routines outlive the scene change.
    CoroutineController::DoAfterGivenTime(1.0f, [] { Mark("after the load"); });
    CoroutineWorker& worker = CoroutineWorker::Instance();
    EXPECT_EQ(worker.Object().Name(), "_CoroutineWorker");
    EXPECT_TRUE(worker.Object().GetScene()->IsPersistent());
    engine::SceneManager::LoadScene("Other");
    RunFrames(4, 0.25);
    // Compares addresses, since a host recreated after the load could carry the same name. The
    // action in frame 4 (4 × 0.25 = 1 s) shows that the wait was not restarted either.
    EXPECT_EQ(&CoroutineWorker::Instance(), &worker);
    EXPECT_THAT(Trace(), ElementsAre("4:after the load"));
}

}  // namespace
