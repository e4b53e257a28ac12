/*
 * Runs coroutines on a scene behaviour and checks in which frame, and where in that frame, each
 * one resumes, fails or is stopped. The routines write frame-stamped lines to one shared trace,
 * and the tests start them, step frames of a chosen length and compare the whole trace, so order
 * matters as much as content. The fixture clears the trace before each test; tests that loop over
 * cases reset the engine per case, so that frame count and clocks start again. Handles, the
 * running count and the captured log show how a routine ended.
 */
#include "engine/routine/Routine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Routine;
using engine::Routines;
using ::testing::ElementsAre;

// Records "frame:text" lines; the host's callbacks write too, so the tables show where in a frame a
// routine resumes.
std::vector<std::string>& Trace() {
    // One list for the whole process: lines left by an earlier test would show up in the next one
    // unless the fixture cleared them.
    static std::vector<std::string> lines;
    return lines;
}
void Mark(const std::string& text) {
    Trace().push_back(std::to_string(engine::Time::FrameCount()) + ":" + text);
}

// Its member coroutines are the routines under test, and its callbacks mark the phases of a frame.
// A routine is created by calling the member and runs under the host passed to Routines::Start.
class Host : public engine::Behaviour {
  public:
    // Off by default, so that a trace holds just what the routines write.
    bool traceCallbacks = false;
    void Update() override {
        if (traceCallbacks) Mark("Update");
    }
    void LateUpdate() override {
        if (traceCallbacks) Mark("LateUpdate");
    }
    void FixedUpdate() override {
        if (traceCallbacks) Mark("FixedUpdate");
    }

    // Waits n times and writes n steps; the end line falls in the same frame as the last step.
    // Frames(2) started in frame 1 gives 1:begin, 2:step, 3:step, 3:end.
    Routine Frames(int n) {
        Mark("begin");
        for (int i = 0; i < n; ++i) {
            co_await engine::NextFrame();
            Mark("step");
        }
        Mark("end");
    }
    Routine Scaled(float s) {
        co_await engine::WaitForSeconds(s);
        Mark("scaled");
    }
    Routine Real(float s) {
        co_await engine::WaitForSecondsRealtime(s);
        Mark("real");
    }
    // The coroutine keeps the reference to ended while it is suspended, so the variable must
    // outlive the routine and must not move. It keeps its old value if the wait never ends.
    Routine Timed(float s, bool real, std::int64_t& ended) {
        co_await (real ? engine::WaitForSecondsRealtime(s) : engine::WaitForSeconds(s));
        ended = engine::Time::FrameCount();
    }
    // Both references are used again after the routine has been suspended, so the caller's
    // variables must live until it ends. tests counts the calls of the predicate, true or false.
    Routine Until(const bool& flag, int& tests) {
        co_await engine::WaitUntil([&] {
            ++tests;
            return flag;
        });
        Mark("until");
    }
    Routine EndOfFrame(int n) {
        for (int i = 0; i < n; ++i) {
            co_await engine::WaitForEndOfFrame();
            Mark("eof");
        }
    }
    Routine Physics(int n) {
        for (int i = 0; i < n; ++i) {
            co_await engine::WaitForPhysicsStep();
            Mark("physics");
        }
    }
    Routine Child(bool fail) {
        Mark("child begin");
        co_await engine::NextFrame();
        if (fail) throw std::runtime_error("child failed");
        Mark("child end");
    }
    // A failure in the child comes out of the co_await expression, so an ordinary try block around
    // it can catch it. With fail set, the line after the co_await is skipped.
    Routine Parent(bool fail) {
        Mark("parent begin");
        try {
            co_await Child(fail);
            Mark("parent after child");
        } catch (const std::runtime_error& e) {
            Mark(std::string("parent caught ") + e.what());
        }
    }
    // Nothing catches this exception inside the routine, so it reaches the code that steps it. The
    // wait puts the failure in a later frame than the start.
    Routine Throws() {
        Mark("throws begin");
        co_await engine::NextFrame();
        throw std::logic_error("step failed");
    }
    // The co_return is what makes this empty body a coroutine; the routine serves just to have its
    // names read.
    Routine Named() { co_return; }
};

// Inherits Named and adds Own, to tell the class that defines a routine from the class of the
// object it is called on.
class Derived : public Host {
  public:
    Routine Own() { co_return; }
};

// The class name expected from a template is the bare Generic, without its argument.
template <class T>
struct Generic : engine::Behaviour {
    Routine Run() { co_return; }
};

Routine FreeRoutine() {
    co_return;
}
// A static member has no object, and the expected class name is empty, as for a free function.
struct Statics {
    static Routine Static() { co_return; }
};

class RoutineTest : public testsupport::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Trace().clear();
        object = &engine::SceneObject::Create("Host");
        host = &object->AddComponent<Host>();
    }
    engine::SceneObject* object = nullptr;
    Host* host = nullptr;
};

TEST_F(RoutineTest, FirstStepRunsInTheStartCallAndEachLaterStepInTheNextFrame) {
    RunFrames(1);
    auto handle = Routines::Start(*host, host->Frames(2));
    // Written after Start returns, so its place behind 1:begin proves that the first step ran
    // inside the call.
    Mark("after start");
    EXPECT_TRUE(handle.IsRunning());
    RunFrames(3);
    EXPECT_THAT(Trace(), ElementsAre("1:begin", "1:after start", "2:step", "3:step", "3:end"));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(Routines::RunningCount(), 0u);
}

TEST_F(RoutineTest, TimedWaitsEndAtTheFirstFrameBoundaryAtOrPastTheirTime) {
    // Frames of 0.25 s: the clocks stand at 0.25, 0.5, ... after each frame.
    struct Case {
        const char* name;
        float scale;
        bool real;
        int framesToEnd;  // -1: it never ends in the frames run
    };
    // At half speed a frame of 0.25 s moves the scaled clock by 0.125 s, so one second takes 8
    // frames instead of 4. At time scale 0 the scaled clock stands still while the real one goes
    // on.
    const Case cases[] = {
        {"scaled 1 s", 1.0f, false, 4},
        {"real 1 s", 1.0f, true, 4},
        {"scaled 1 s at half speed", 0.5f, false, 8},
        {"scaled 1 s at time scale 0", 0.0f, false, -1},
        {"real 1 s at time scale 0", 0.0f, true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The time scale 0 case leaves a routine that is still waiting, and each case counts
        // frames from its own start, so none may inherit the clocks or routines of the one before.
        engine::Engine::ResetProcessState();
        engine::Log::SetCapture(true);
        Trace().clear();
        auto& h = engine::SceneObject::Create("Host").AddComponent<Host>();
        engine::Time::SetTimeScale(c.scale);
        Routines::Start(h, c.real ? h.Real(1.0f) : h.Scaled(1.0f));
        int ended = -1;
        // Twelve frames leave room beyond the longest expected wait of 8, so a late ending shows
        // as a wrong number and not as -1.
        for (int f = 1; f <= 12 && ended < 0; ++f) {
            RunFrames(1, 0.25);
            if (!Trace().empty()) ended = f;
        }
        EXPECT_EQ(ended, c.framesToEnd);
    }
}

// A wait of k frames' worth of seconds, written as a float, ends on frame k at 60 and at 30 frames a second,
// also a minute into the game; a quarter of a frame shorter still ends on frame k, a quarter longer on k + 1.
TEST_F(RoutineTest, AWaitOfWholeFramesEndsOnItsFrameDespiteFloatRounding) {
    struct Case {
        const char* name;
        double fps;
        int startFrame;
        bool real;
    };
    const Case cases[] = {
        {"60 fps", 60.0, 0, false},
        {"30 fps", 30.0, 0, false},
        {"60 fps a minute in", 60.0, 3600, false},
        {"30 fps a minute in, real time", 30.0, 1800, true},
    };
    for (const Case& c : cases) {
        const double frame = 1.0 / c.fps;
        struct Wait {
            float seconds;
            int frames;
        };
        // 0.1 s is 6 frames at 60 fps and 3 at 30 fps. As a float, 0.1 is slightly more than 0.1,
        // so a plain comparison with a clock of six exact frames would end one frame late.
        // Rounding the product keeps a tiny error from cutting the expected count down by one.
        std::vector<Wait> waits = {{0.1f, static_cast<int>(std::lround(0.1 * c.fps))},
                                   {0.2f, static_cast<int>(std::lround(0.2 * c.fps))}};
        for (int k = 1; k <= 90; ++k) {
            waits.push_back({static_cast<float>(k / c.fps), k});
            // For k = 3 at 60 fps this waits 2.75 frames and ends on frame 3, while the next line
            // waits 3.25 frames and ends on frame 4. Any tolerance for rounding must therefore
            // stay below a quarter of a frame.
            waits.push_back({static_cast<float>((k - 0.25) / c.fps), k});
            waits.push_back({static_cast<float>((k + 0.25) / c.fps), k + 1});
        }
        SCOPED_TRACE(c.name);
        engine::Engine::ResetProcessState();
        engine::Log::SetCapture(true);
        auto& h = engine::SceneObject::Create("Host").AddComponent<Host>();
        // 3600 frames at 60 fps and 1800 at 30 fps both put the clock at 60 s, where a float
        // resolves time much more coarsely than near zero.
        RunFrames(c.startFrame, frame);
        const std::int64_t start = engine::Time::FrameCount();
        // Sized once and never grown, because each routine holds a reference to its element and a
        // reallocation would leave it dangling.
        std::vector<std::int64_t> ended(waits.size(), -1);
        for (std::size_t i = 0; i < waits.size(); ++i)
            Routines::Start(h, h.Timed(waits[i].seconds, c.real, ended[i]));
        // The longest wait is 90.25 frames and ends on frame 91, so 95 frames let all of them
        // finish.
        RunFrames(95, frame);
        for (std::size_t i = 0; i < waits.size(); ++i)
            EXPECT_EQ(ended[i] - start, waits[i].frames) << waits[i].seconds << " s";
    }
}

TEST_F(RoutineTest, ZeroSecondWaitAndPredicateStillWaitForTheNextFrame) {
    bool flag = true;
    int tests = 0;
    RunFrames(1);
    Routines::Start(*host, host->Scaled(0.0f));
    Routines::Start(*host, host->Until(flag, tests));
    // The flag is already true, yet starting the routine does not test it; the first test comes in
    // the next frame.
    EXPECT_EQ(tests, 0);
    RunFrames(1);
    EXPECT_THAT(Trace(), ElementsAre("2:scaled", "2:until"));
    EXPECT_EQ(tests, 1);
}

TEST_F(RoutineTest, PredicateIsTestedOncePerFrameUntilTrue) {
    bool flag = false;
    int tests = 0;
    Routines::Start(*host, host->Until(flag, tests));
    RunFrames(3);
    EXPECT_EQ(tests, 3);
    flag = true;
    RunFrames(2);
    // Three frames test a false flag and the fourth a true one. The fifth frame adds nothing, as
    // the routine has ended.
    EXPECT_EQ(tests, 4);
    EXPECT_THAT(Trace(), ElementsAre("4:until"));
}

TEST_F(RoutineTest, EndOfFrameAndPhysicsWaitsResumeInTheirPhases) {
    host->traceCallbacks = true;
    // With steps of 0.5 s and frames of 0.25 s, a fixed step falls in every second frame, which
    // separates a physics wait from a frame wait.
    engine::Time::SetFixedDeltaTime(0.5f);
    RunFrames(1, 0.25);  // frame 1, no fixed step (time 0.25)
    // Drops the callback lines of frame 1, so the table starts with the frame in which the
    // routines first resume.
    Trace().clear();
    Routines::Start(*host, host->EndOfFrame(2));
    Routines::Start(*host, host->Physics(2));
    RunFrames(2, 0.25);                // frame 2 runs a fixed step (time 0.5), frame 3 none
    RunFrames(1, 0.25);                // frame 4 runs one
    // A physics wait resumes right after FixedUpdate and before Update, an end-of-frame wait after
    // LateUpdate. Frame 3 has no fixed step, so the second physics wait lasts until frame 4; by
    // then the end-of-frame routine has used up its two waits.
    EXPECT_THAT(Trace(), ElementsAre(  // between frames: both start waiting
                             "2:FixedUpdate", "2:physics", "2:Update", "2:LateUpdate", "2:eof",  //
                             "3:Update", "3:LateUpdate", "3:eof",                                //
                             "4:FixedUpdate", "4:physics", "4:Update", "4:LateUpdate"));
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndFirstAndPassesItsFailureToTheAwaitingRoutine) {
    RunFrames(1);
    Routines::Start(*host, host->Parent(false));
    Routines::Start(*host, host->Parent(true));
    RunFrames(2);
    // Parent and child both run up to the child's first wait within one Start call, so the lines
    // of the two starts do not mix. The parent goes on in the very frame in which its child ends,
    // without waiting for another.
    EXPECT_THAT(Trace(), ElementsAre("1:parent begin", "1:child begin", "1:parent begin", "1:child begin",
                                     "2:child end", "2:parent after child", "2:parent caught child failed"));
    // A failure that the awaiting routine catches is not logged.
    EXPECT_EQ(engine::Log::Count(engine::LogType::Exception), 0u);
}

TEST_F(RoutineTest, RoutinesStepInStartOrderAndAFailingStepIsLoggedWithoutStoppingTheFrame) {
    RunFrames(1);
    Routines::Start(*host, host->Frames(1));
    // Placed between two healthy routines, so the trace shows that the one behind it still steps
    // in the same frame.
    Routines::Start(*host, host->Throws());
    Routines::Start(*host, host->Frames(1));
    RunFrames(1);
    EXPECT_THAT(Trace(),
                ElementsAre("1:begin", "1:throws begin", "1:begin", "2:step", "2:end", "2:step", "2:end"));
    EXPECT_EQ(engine::Log::Count(engine::LogType::Exception, "step failed"), 1u);
    // The failed routine is taken off the running list just like the two that finished.
    EXPECT_EQ(Routines::RunningCount(), 0u);
}

TEST_F(RoutineTest, ExceptionInTheFirstStepIsLoggedAndNotThrownToTheStarter) {
    // The co_return is never reached but makes the lambda a coroutine. Without it, the throw would
    // leave the call failing() itself, before Start could handle it.
    auto failing = []() -> Routine {
        throw std::runtime_error("at once");
        co_return;
    };
    auto handle = Routines::Start(*host, failing());
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(engine::Log::Count(engine::LogType::Exception, "at once"), 1u);
}

TEST_F(RoutineTest, StoppedByHandleFromOutsideOrFromItsOwnStep) {
    auto outside = Routines::Start(*host, host->Frames(5));
    RunFrames(1);
    outside.Stop();
    EXPECT_FALSE(outside.IsRunning());
    engine::RoutineHandle self;
    // The captures live in the closure and not in the coroutine's frame, so the closure must stay
    // a named local until the routine is done. self is captured by reference because it gets its
    // handle only once the routine has been started.
    auto stopsItself = [&]() -> Routine {
        co_await engine::NextFrame();
        Mark("before stop");
        // Stopping from inside does not cut the current step short: the code runs on to the next
        // co_await, and the routine is not resumed from there.
        self.Stop();
        Mark("rest of the step");
        co_await engine::NextFrame();
        Mark("never");
    };
    self = Routines::Start(*host, stopsItself());
    RunFrames(3);
    EXPECT_THAT(Trace(), ElementsAre("0:begin", "1:step", "2:before stop", "2:rest of the step"));
    EXPECT_EQ(Routines::RunningCount(), 0u);
}

TEST_F(RoutineTest, HostDeactivatedOrDestroyedStopsItsRoutinesButDisablingDoesNot) {
    struct Case {
        const char* name;
        void (*act)(engine::SceneObject&, Host&);
        bool keepsRunning;
    };
    const Case cases[] = {
        {"behaviour disabled", [](engine::SceneObject&, Host& h) { h.SetEnabled(false); }, true},
        {"object deactivated and reactivated in one frame",
         [](engine::SceneObject& o, Host&) {
             // The object is active again when the next frame runs, and the routine still has to
             // be gone: deactivation ends it for good and is no pause.
             o.SetActive(false);
             o.SetActive(true);
         },
         false},
        {"parent deactivated",
         [](engine::SceneObject& o, Host&) { o.GetTransform().Parent()->Object().SetActive(false); }, false},
        {"object destroyed", [](engine::SceneObject& o, Host&) { engine::SceneObject::Destroy(o); }, false},
        {"host component destroyed", [](engine::SceneObject&, Host& h) { engine::SceneObject::Destroy(h); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine::ResetProcessState();
        engine::Log::SetCapture(true);
        auto& parent = engine::SceneObject::Create("Parent");
        auto& o = engine::SceneObject::Create("Child", &parent.GetTransform());
        auto& h = o.AddComponent<Host>();
        // A hundred steps are far more than the two frames run, so a routine that is no longer
        // running was stopped and did not simply finish.
        auto handle = Routines::Start(h, h.Frames(100));
        RunFrames(1);
        c.act(o, h);
        // Destruction takes effect while a frame runs, so the handle is read after one more frame.
        // The handle itself must stay usable after its host is gone.
        RunFrames(1);
        EXPECT_EQ(handle.IsRunning(), c.keepsRunning);
    }
}

TEST_F(RoutineTest, StopAllEndsOnlyTheHostsRoutines) {
    // A second host on the same object shows that StopAll goes by component and not by scene
    // object.
    auto& other = object->AddComponent<Host>();
    Routines::Start(*host, host->Frames(5));
    Routines::Start(*host, host->Frames(5));
    auto kept = Routines::Start(other, other.Frames(5));
    Routines::StopAll(*host);
    EXPECT_EQ(Routines::RunningCount(), 1u);
    EXPECT_TRUE(kept.IsRunning());
}

TEST_F(RoutineTest, InactiveHostRefusesTheStart) {
    object->SetActive(false);
    auto handle = Routines::Start(*host, host->Frames(1));
    EXPECT_FALSE(handle.IsRunning());
    // The body has not run even to its first line, so a refused routine leaves no side effects
    // besides the error in the log.
    EXPECT_TRUE(Trace().empty());
    EXPECT_EQ(engine::Log::Count(engine::LogType::Error, "couldn't be started"), 1u);
}

TEST_F(RoutineTest, ProcessResetEndsEveryRoutine) {
    auto handle = Routines::Start(*host, host->Frames(10));
    engine::Engine::ResetProcessState();
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(Routines::RunningCount(), 0u);
}

// None of these routines is started, so the names must be available from creation on. A
// default-constructed Routine has two empty names.
TEST_F(RoutineTest, EveryRoutineCarriesItsDefiningClassAndItsName) {
    Derived derived;
    Generic<int> generic;
    struct Case {
        Routine routine;
        const char* className;
        const char* name;
    };
    Case cases[] = {
        {host->Frames(1), "Host", "Frames"},
        {derived.Named(), "Host", "Named"},  // inherited: the defining class
        {derived.Own(), "Derived", "Own"},
        {generic.Run(), "Generic", "Run"},
        {FreeRoutine(), "", "FreeRoutine"},
        {Statics::Static(), "", "Static"},
        {[]() -> Routine { co_return; }(), "", "<lambda>"},
        {Routine(), "", ""},
    };
    for (auto& c : cases) {
        EXPECT_EQ(c.routine.ClassName(), c.className) << c.name;
        EXPECT_EQ(c.routine.Name(), c.name);
    }
}

// Marks when the routine's frame is freed, that is when the routine stops.
struct FreedMark {
    std::string name;
    ~FreedMark() { Mark("freed " + name); }
};
// The name is taken by value so that the coroutine's frame owns it; a reference to the temporary
// at the call would dangle after the first wait. The loop has no exit, so mark is destroyed when
// the routine is stopped and its frame freed.
Routine Holding(std::string name) {
    FreedMark mark{std::move(name)};
    for (;;) co_await engine::NextFrame();
}

TEST_F(RoutineTest, AGoneHostStopsItsOwnRoutinesInStartOrderAndLeavesTheOthersOnItsObject) {
    auto& other = object->AddComponent<Host>();
    Routines::Start(*host, Holding("a1"));
    auto b1 = Routines::Start(other, Holding("b1"));
    // b1 was started between a1 and a2, so ending the routines of the first host has to skip an
    // entry in the middle without losing the order or b1.
    Routines::Start(*host, Holding("a2"));
    Routines::Start(*host, Holding("a3"));
    engine::SceneObject::Destroy(*host);
    RunFrames(1);
    EXPECT_THAT(Trace(), ElementsAre("1:freed a1", "1:freed a2", "1:freed a3"));
    EXPECT_TRUE(b1.IsRunning());
    Trace().clear();
    Routines::Start(other, Holding("b2"));
    // No frame runs before the check: deactivation frees the routines within the call, whereas the
    // destroyed host above gave up its routines during the next frame.
    object->SetActive(false);
    EXPECT_THAT(Trace(), ElementsAre("1:freed b1", "1:freed b2"));
    EXPECT_EQ(Routines::RunningCount(), 0u);
}

}  // namespace
