/*
 * Drives the animator through small controllers and compares state names, normalised times, events
 * and warnings with figures worked out by hand. A test usually calls Make, which puts an animator
 * on a new object, then sets parameters or calls Play, lets simulated time pass and reads the
 * state back. Transitions are looked for after a frame has run, whereas Play is expected to show
 * at once. Events come back through handlers that append to the fixture's log, so the order of
 * that log is the order of delivery.
 */
#include "engine/animation/Animator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::AnimatorController;
using engine::Vector3;
using Builder = engine::AnimatorController::Builder;

// A small controller in the shape the game's are written in: a looping idle and walk, a one-shot wave
// that returns by exit time, a climb with a root-motion curve, and a reset from anywhere.
std::shared_ptr<const AnimatorController> TestController() {
    // Order matters in this chain: Loop, SpeedParameter, Event and RootMotion apply to the state
    // named last, and When, Duration and ExitTime to the transition named last. Idle comes first
    // and is the state a new animator starts in. Transitions without a Duration are cuts, which
    // several tests rely on when they expect the new state after a single frame.
    return Builder("Test")
        .Bool("Moving")
        .Bool("Climbing")
        .Float("Speed", 1.0f)
        .Int("Mode")
        .Trigger("Wave")
        .Trigger("Reset")
        .State("Idle", 1.0f)
        .Loop()
        .State("Walk", 0.5f)
        .Loop()
        .SpeedParameter("Speed")
        .State("Wave", 2.0f)
        .Event(1.0f, "OnWaveEnd")
        .State("Climb", 1.0f)
        .Loop()
        .RootMotion({{0.0f, {0, 0, 0}}, {1.0f, {0, 2, 0}}})
        .State("Spin", 1.0f)
        .Transition("Idle", "Walk")
        .When("Moving")
        .Duration(0.2f)
        .Transition("Walk", "Idle")
        .WhenNot("Moving")
        .Duration(0.2f)
        .Transition("Idle", "Wave")
        .When("Wave")
        .Transition("Wave", "Idle")
        .ExitTime(1.0f)
        .Transition("Idle", "Climb")
        .When("Climbing")
        .Transition("Idle", "Spin")
        .WhenEquals("Mode", 2)
        .AnyState("Idle")
        .When("Reset")
        .Build();
}

// Registers a handler for each name and writes "<owner>:<name>" for every event it gets.
class Listener : public engine::Behaviour {
  public:
    // The handlers copy the tag but keep only the pointer to the log, so the log has to outlive
    // the frames in which events can arrive. An empty tag still leaves the colon, so event "A" is
    // logged as ":A".
    void Listen(std::vector<std::string>* log, const std::vector<std::string>& names, std::string tag) {
        for (const auto& n : names)
            SetMessageHandler(n, [log, tag](const engine::AnimationEvent& e) {
                log->push_back(tag + ":" + e.FunctionName);
            });
    }
};

// Keeps the object under test and the event log where the test body and its handlers can both
// reach them.
class AnimatorTest : public testsupport::EngineTest {
  protected:
    // Replaces `object` on every call, so a test that needs an earlier object has to keep its own
    // reference. Without an argument it builds a fresh TestController.
    engine::Animator& Make(std::shared_ptr<const AnimatorController> controller = TestController()) {
        object = &engine::SceneObject::Create("Model");
        auto& a = object->AddComponent<engine::Animator>();
        a.SetController(std::move(controller));
        return a;
    }
    // Measured in clip lengths, not seconds: halfway through the two-second wave reads 0.5.
    float Time(const engine::Animator& a) { return a.GetCurrentAnimatorStateInfo().NormalizedTime; }

    // The object made by the latest Make; null until then.
    engine::SceneObject* object = nullptr;
    std::vector<std::string> log;
};

// Time is divided by the clip length and does not wrap at a loop. Idle lasts 1 s, so 2.5 s reads
// 2.5, with the whole part counting finished loops; the wave lasts 2 s, so 1 s reads 0.5.
TEST_F(AnimatorTest, NormalisedTimeCountsLoopsAndAOneShotHoldsAtItsEnd) {
    auto& a = Make();
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().IsName("Idle"));
    RunFor(2.5, 0.1);
    EXPECT_NEAR(Time(a), 2.5f, 1e-4f);
    EXPECT_EQ(a.CurrentStateName(), "Idle");

    a.Play("Wave");  // two seconds, no loop
    RunFor(1.0, 0.1);
    EXPECT_NEAR(Time(a), 0.5f, 1e-4f);
    EXPECT_FALSE(a.GetCurrentAnimatorStateInfo().Loop);
}

TEST_F(AnimatorTest, ABoolCrossFadesBothWaysAndTheStateIsNotCurrentWhileFading) {
    auto& a = Make();
    RunFrames(1);
    a.SetBool("Moving", true);
    // The frame that takes the transition leaves the walk at time 0. The four 0.05 s frames that
    // follow add up to the 0.2 s fade, so it is still running after two of them and over after the
    // fourth, when the walk stands at 0.2 / 0.5 = 0.4.
    RunFrames(1, 0.05);
    EXPECT_TRUE(a.IsInTransition());
    EXPECT_EQ(a.CurrentStateName(), "Idle");
    EXPECT_TRUE(a.GetNextAnimatorStateInfo().IsName("Walk"));
    RunFor(0.1, 0.05);
    EXPECT_TRUE(a.IsInTransition());
    RunFor(0.1, 0.05);
    EXPECT_FALSE(a.IsInTransition());
    EXPECT_EQ(a.CurrentStateName(), "Walk");
    EXPECT_FALSE(a.GetNextAnimatorStateInfo().IsName("Walk"));
    // The walk played from the start of the fade: 0.2 s of a 0.5 s clip.
    EXPECT_NEAR(Time(a), 0.4f, 1e-4f);

    a.SetBool("Moving", false);
    // One 0.05 s frame to take the transition and 0.2 s of fade fit into 0.3 s.
    RunFor(0.3, 0.05);
    EXPECT_EQ(a.CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, ATriggerIsConsumedByTheTransitionItTakes) {
    auto& a = Make();
    a.SetTrigger("Wave");
    // GetBool also reads triggers, which is how the tests see whether one is still waiting.
    EXPECT_TRUE(a.GetBool("Wave"));
    RunFrames(1);
    EXPECT_EQ(a.CurrentStateName(), "Wave");
    EXPECT_FALSE(a.GetBool("Wave"));
    // The one-shot ends (2 s) and returns by its exit time; the spent trigger does not send it back.
    RunFor(2.1);
    EXPECT_EQ(a.CurrentStateName(), "Idle");
    RunFor(1.0);
    EXPECT_EQ(a.CurrentStateName(), "Idle");

    // A trigger no transition of the current state tests waits for one that does.
    a.SetBool("Moving", true);
    // Moving has to be true first, or the walk's own WhenNot("Moving") transition would lead back
    // to Idle, where the trigger is tested.
    a.Play("Walk");
    a.SetTrigger("Wave");
    RunFor(0.5);
    EXPECT_TRUE(a.GetBool("Wave"));
    // Sends the walk into its 0.2 s fade to Idle. Once Idle is current the waiting trigger is
    // tested there and cuts to Wave, all within the 0.3 s.
    a.SetBool("Moving", false);
    RunFor(0.3);
    EXPECT_EQ(a.CurrentStateName(), "Wave");
    EXPECT_FALSE(a.GetBool("Wave"));
}

TEST_F(AnimatorTest, AResetTriggerDoesNotFireAndAnyStateNeverReentersTheCurrentState) {
    auto& a = Make();
    a.SetTrigger("Wave");
    a.ResetTrigger("Wave");
    RunFrames(3);
    EXPECT_EQ(a.CurrentStateName(), "Idle");
    a.SetTrigger("Reset");
    RunFor(0.5);
    // The three frames before the trigger and the 0.5 s after it add up without a break. Had the
    // AnyState transition entered Idle again, the time would have started over from 0.
    EXPECT_NEAR(Time(a), 0.5f + 3 * kFrame, 1e-4f);
    // No transition out of Idle tests "Reset", so it stays set.
    EXPECT_TRUE(a.GetBool("Reset"));

    // Once the walk is reached, the waiting reset is taken at once (no fade) and consumed.
    a.SetBool("Moving", true);
    RunFrames(1);
    EXPECT_TRUE(a.GetNextAnimatorStateInfo().IsName("Walk"));
    a.SetBool("Moving", false);  // a running fade is not interrupted
    // Two ways out of Walk are open when the fade ends after 0.2 s: the AnyState cut on Reset and
    // the walk's own 0.2 s fade, since Moving is false again. The fade would need 0.4 s in all and
    // still be running at 0.3 s, so finding no transition shows that the cut was taken.
    RunFor(0.3);
    EXPECT_EQ(a.CurrentStateName(), "Idle");
    EXPECT_FALSE(a.IsInTransition());
    EXPECT_FALSE(a.GetBool("Reset"));
}

// One row of the speed table; startAt and expected are in clip lengths, speed is the value given
// to the "Speed" parameter.
struct SpeedCase {
    const char* state;
    float speed;
    float startAt;
    float expected;  // after one second
};

TEST_F(AnimatorTest, TheSpeedParameterScalesPausesAndReversesAState) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const SpeedCase cases[] = {
        {"Walk", 1.0f, 0.0f, 2.0f},    // 0.5 s clip: two loops
        {"Walk", 0.5f, 0.0f, 1.0f},    //
        {"Walk", 0.0f, 0.3f, 0.3f},    // paused
        {"Walk", -0.5f, 0.0f, -1.0f},  // backwards, looping below zero
        {"Walk", nan, 0.3f, 0.3f},     // a speed that is not a number leaves the time alone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " at speed " + std::to_string(c.speed));
        // Each row starts from a reset engine, so no animator or parameter value of the row before
        // can affect it.
        engine::Engine::ResetProcessState();
        auto& a = Make();
        // Keeps the walk from fading to Idle during the measured second.
        a.SetBool("Moving", true);
        a.SetFloat("Speed", c.speed);
        a.Play(c.state, 0, c.startAt);
        // The expected time is startAt + speed × 1 s / 0.5 s. At speed -0.5 that is 0 - 1 = -1: a
        // looping state goes on below zero and does not stop there.
        RunFor(1.0, 0.1);
        EXPECT_NEAR(Time(a), c.expected, 1e-4f);
    }
}

TEST_F(AnimatorTest, ANegativeStateSpeedRunsAOneShotBackToItsStartAndHoldsThere) {
    auto controller = Builder("Reverse")
                          .Float("Speed", 1.0f)
                          .State("Lift", 1.0f)
                          .SpeedParameter("Speed")
                          .Event(0.0f, "OnDown")
                          .Event(0.5f, "OnHalf")
                          .Build();
    auto& a = Make(controller);
    // The listener is added after the controller is set and still hears OnDown, because the event
    // at time 0 goes out with the first frame and not when the state is entered.
    object->AddComponent<Listener>().Listen(&log, {"OnDown", "OnHalf"}, "L");
    RunFor(0.8, 0.1);
    EXPECT_NEAR(Time(a), 0.8f, 1e-4f);
    a.SetFloat("Speed", -0.7f);
    // 0.8 - 0.7 × 0.5 = 0.45, which passes the 0.5 mark a second time, now downwards.
    RunFor(0.5, 0.1);
    EXPECT_NEAR(Time(a), 0.45f, 1e-4f);
    // Two more seconds would take the time to 0.45 - 1.4 = -0.95. A state that does not loop stops
    // at 0, and the event at 0 is sent as it arrives.
    RunFor(2.0, 0.1);
    EXPECT_FLOAT_EQ(Time(a), 0.0f);
    // Start, half on the way up, half and start again on the way down; holding at 0 fires nothing more.
    EXPECT_EQ(log, (std::vector<std::string>{"L:OnDown", "L:OnHalf", "L:OnHalf", "L:OnDown"}));
}

// One run of the event test: seconds per frame, playing speed, and the event names in the order
// they should arrive.
struct EventCase {
    double frame;
    float speed;
    std::vector<std::string> expected;
};

TEST_F(AnimatorTest, ClipEventsFireOncePerCrossingAtAnyFrameTime) {
    // A 1 s loop with events every 0.25 s, run for 2 s at frames shorter than the spacing, longer than it
    // and longer than the whole clip, and backwards.
    const std::vector<std::string> forward = {"A", "B", "C", "D", "A", "B", "C", "D"};
    // Going down from 0, the mark at 0.85 is met at -0.15, then 0.6 at -0.4, 0.35 at -0.65 and 0.1
    // at -0.9, hence the reversed order in each loop.
    const std::vector<std::string> backward = {"D", "C", "B", "A", "D", "C", "B", "A"};
    const EventCase cases[] = {
        {0.05, 1.0f, forward}, {0.4, 1.0f, forward},    {1.3, 1.0f, forward},
        {0.7, 1.0f, forward},  {0.05, -1.0f, backward}, {1.3, -1.0f, backward},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("frame " + std::to_string(c.frame) + " speed " + std::to_string(c.speed));
        engine::Engine::ResetProcessState();
        log.clear();
        auto controller = Builder("Events")
                              .Float("Speed", 1.0f)
                              .State("Loop", 1.0f)
                              .Loop()
                              .SpeedParameter("Speed")
                              .Event(0.1f, "A")
                              .Event(0.35f, "B")
                              .Event(0.6f, "C")
                              .Event(0.85f, "D")
                              .Build();
        auto& a = Make(controller);
        a.SetFloat("Speed", c.speed);
        object->AddComponent<Listener>().Listen(&log, {"A", "B", "C", "D"}, "");
        // The run has to cover 2 s in total even when the frame length does not divide it. Two
        // full frames of 1.3 s would reach 2.6 s and pass A and B a third time.
        RunFor(2.0, c.frame);
        std::vector<std::string> got;
        // Drops the colon that Listen writes after the empty tag.
        for (auto& s : log) got.push_back(s.substr(1));
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(AnimatorTest, AHugeSpeedOrTimeStillEndsTheFrameWithBoundedEvents) {
    auto controller = Builder("Fast")
                          .Float("Speed", 1.0f)
                          .State("Loop", 0.01f)
                          .Loop()
                          .SpeedParameter("Speed")
                          .Event(0.5f, "Tick")
                          .Build();
    auto& a = Make(controller);
    int ticks = 0;
    object->AddComponent<Listener>().SetMessageHandler("Tick",
                                                       [&](const engine::AnimationEvent&) { ++ticks; });
    a.SetFloat("Speed", 1e30f);
    // With a clip of 0.01 s and a speed of 1e30, one frame spans far more loops than could be sent
    // one by one. Some ticks must still arrive, but no more than 132 over the two frames.
    RunFrames(2);
    EXPECT_GT(ticks, 0);
    EXPECT_LE(ticks, 2 * 66);
    a.SetFloat("Speed", 1.0f);
    a.Play("Loop", 0, 1e30f);  // a step of one loop no longer changes the time
    // Neighbouring floats near 1e30 lie about 7.6e22 apart, so a search that walks from loop to
    // loop by adding 1 would stay on the spot. What matters here is that RunFrames returns.
    RunFrames(2);
    // A start time that is not a number is taken as 0, and no frame is needed to see it.
    a.Play("Loop", 0, std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(Time(a), 0.0f);
}

TEST_F(AnimatorTest, EveryHandlerOnTheObjectHearsAnEventAndTheHookFiresOneDirectly) {
    auto& a = Make();
    object->AddComponent<Listener>().Listen(&log, {"OnWaveEnd"}, "first");
    object->AddComponent<Listener>().Listen(&log, {"OnWaveEnd", "OnStep"}, "second");
    engine::SceneObject::Create("Elsewhere").AddComponent<Listener>().Listen(&log, {"OnWaveEnd"}, "other");
    a.Play("Wave");
    // The event sits at 1.0, the same point as the wave's exit time, so it must go out even though
    // the state is left there. Handlers on the same object are called in the order their
    // components were added; the one on the other object hears nothing.
    RunFor(2.5);
    EXPECT_EQ(log, (std::vector<std::string>{"first:OnWaveEnd", "second:OnWaveEnd"}));

    log.clear();
    // Calls the handlers straight away, with no clip and no frame involved; only the second
    // listener registered this name.
    a.FireEvent("OnStep");
    EXPECT_EQ(log, (std::vector<std::string>{"second:OnStep"}));
}

TEST_F(AnimatorTest, AnEventNobodyHandlesIsReportedOnce) {
    auto controller = Builder("Deaf").State("Loop", 0.1f).Loop().Event(0.5f, "Unheard").Build();
    Make(controller);
    // The 0.1 s loop passes the event about ten times in this second, yet a single warning is
    // expected.
    RunFor(1.0);
    EXPECT_EQ(engine::Log::Count(engine::LogType::Warning, "Unheard"), 1u);
}

TEST_F(AnimatorTest, EnumeratingTheParametersResetsEveryTriggerAndLeavesTheRest) {
    auto& a = Make();
    a.SetBool("Moving", true);
    a.SetTrigger("Wave");
    // Parameters can be addressed by name or by the hash of the name; the loop below uses the
    // hash.
    a.SetTrigger(engine::Animator::StringToHash("Reset"));
    for (const auto& p : a.Parameters())
        if (p.Type == engine::AnimatorControllerParameterType::Trigger) a.ResetTrigger(p.NameHash);
    // No frame has run since the triggers were set, so no transition can have spent them: it was
    // ResetTrigger that cleared them.
    EXPECT_FALSE(a.GetBool("Wave"));
    EXPECT_FALSE(a.GetBool("Reset"));
    EXPECT_TRUE(a.GetBool("Moving"));
    // Parameters are listed in the order they were declared to the builder, so Moving is at index
    // 0.
    EXPECT_EQ(a.ParameterCount(), 6);
    EXPECT_EQ(a.Parameters()[0].Name, "Moving");
    EXPECT_EQ(a.Parameters()[0].NameHash, engine::Animator::StringToHash("Moving"));
}

TEST_F(AnimatorTest, IntConditionsAndUnknownOrMismatchedParametersAreLoggedNotApplied) {
    auto& a = Make();
    a.SetInteger("Mode", 1);
    // Mode is 1 and the transition to Spin wants exactly 2, so Idle stays.
    RunFrames(2);
    EXPECT_EQ(a.CurrentStateName(), "Idle");
    a.SetInteger(engine::Animator::StringToHash("Mode"), 2);
    RunFrames(1);
    EXPECT_EQ(a.CurrentStateName(), "Spin");

    a.SetBool("Missing", true);
    // Moving is a bool. Writing it as a float changes nothing, and reading it as a float gives 0;
    // each of the two attempts logs a warning, which makes the count of 2 below. The GetBool call
    // uses the right kind and adds none.
    a.SetFloat("Moving", 3.0f);
    EXPECT_EQ(a.GetFloat("Moving"), 0.0f);
    EXPECT_FALSE(a.GetBool("Moving"));
    EXPECT_EQ(engine::Log::Count(engine::LogType::Warning, "\"Missing\" does not exist"), 1u);
    EXPECT_EQ(engine::Log::Count(engine::LogType::Warning, "\"Moving\" is of another kind"), 2u);
}

TEST_F(AnimatorTest, PlayAndCrossFadeByName) {
    auto& a = Make();
    a.SetBool("Moving", true);  // keeps the walk
    RunFrames(1);
    // The frame before has already begun the controller's own 0.2 s fade to Walk, and this call
    // replaces it. That fade would be over after another 0.2 s, so still being in transition then
    // shows that the 0.25 s given here counts.
    a.CrossFadeInFixedTime("Walk", 0.25f);
    EXPECT_TRUE(a.IsInTransition());
    RunFor(0.2);
    EXPECT_TRUE(a.IsInTransition());
    RunFor(0.1);
    EXPECT_FALSE(a.IsInTransition());
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().IsName("Walk"));

    a.Play("Wave", 0, 0.5f);
    EXPECT_EQ(a.CurrentStateName(), "Wave");
    EXPECT_FLOAT_EQ(Time(a), 0.5f);
    // An unknown state or layer leaves the animator as it is: Wave stays current, no fade begins,
    // and a warning names what was not found.
    a.Play("Nowhere");
    a.CrossFadeInFixedTime("Idle", 0.25f, 3);
    EXPECT_EQ(a.CurrentStateName(), "Wave");
    EXPECT_FALSE(a.IsInTransition());
    EXPECT_EQ(engine::Log::Count(engine::LogType::Warning, "Nowhere"), 1u);
    EXPECT_EQ(engine::Log::Count(engine::LogType::Warning, "no layer 3"), 1u);
}

TEST_F(AnimatorTest, RootMotionLiftsTheObjectByTheCurveOnlyWhileOn) {
    auto& a = Make();
    object->GetTransform().SetPosition({1, 0, 0});
    a.SetBool("Climbing", true);
    RunFrames(1);
    ASSERT_EQ(a.CurrentStateName(), "Climb");
    // The climb plays for half a loop with root motion off, so its time moves on while the object
    // stays put.
    RunFor(0.5);
    EXPECT_EQ(object->GetTransform().Position(), (Vector3{1, 0, 0}));
    a.SetApplyRootMotion(true);
    // From 0.5 to 2.0 loops at 2 m each gives 3 m. The curve jumps from 2 back to 0 at each wrap,
    // and that jump must not pull the object down again.
    RunFor(1.5, 0.1);  // across a loop: 2 m per loop
    Vector3 p = object->GetTransform().Position();
    EXPECT_NEAR(p.y, 3.0f, 1e-3f);
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);

    // The curve is in the object's own axes: turned onto its side, the climb goes sideways.
    object->GetTransform().SetEulerAngles({0, 0, 90});
    // Turned 90 degrees about z, the object's up axis points along -x. Half a loop is 1 m, so x
    // goes from 1 to 0 and y stays at 3.
    RunFor(0.5, 0.1);
    p = object->GetTransform().Position();
    EXPECT_NEAR(p.x, 0.0f, 1e-3f);
    EXPECT_NEAR(p.y, 3.0f, 1e-3f);
}

TEST_F(AnimatorTest, BonesAreNamedDescendants) {
    auto& a = Make();
    // Puts the bone two levels below the animator, so a search of direct children alone would miss
    // it. A name that is not found gives null.
    auto& hips = engine::SceneObject::Create("Hips", &object->GetTransform());
    auto& bone = engine::SceneObject::Create("HalterBone", &hips.GetTransform());
    EXPECT_EQ(a.FindBone("HalterBone"), &bone.GetTransform());
    EXPECT_EQ(a.FindBone("LeftRopeBone"), nullptr);
}

TEST_F(AnimatorTest, ASwitchedOffAnimatorHoldsItsStateAndAHandlerMaySwitchItOff) {
    auto& a = Make();
    RunFor(0.5);
    a.SetEnabled(false);
    RunFor(1.0);
    EXPECT_NEAR(Time(a), 0.5f, 1e-4f);
    a.SetEnabled(true);
    // Time spent switched off is not caught up: 0.5 + 0.25 = 0.75.
    RunFor(0.25);
    EXPECT_NEAR(Time(a), 0.75f, 1e-4f);

    // Two events in one frame: the first handler switches the animator off, so the second is not sent.
    auto controller = Builder("Stop").State("S", 1.0f).Event(0.1f, "First").Event(0.2f, "Second").Build();
    auto& b = engine::SceneObject::Create("Other").AddComponent<engine::Animator>();
    b.SetController(controller);
    auto& l = b.Object().AddComponent<Listener>();
    // If the second event were sent after all, it would show up in the log as ":Second".
    l.Listen(&log, {"Second"}, "");
    l.SetMessageHandler("First", [&](const engine::AnimationEvent&) {
        log.push_back("first");
        b.SetEnabled(false);
    });
    // A single frame of 0.5 s passes both marks, 0.1 and 0.2.
    RunFrames(1, 0.5);
    EXPECT_EQ(log, std::vector<std::string>{"first"});
}

TEST_F(AnimatorTest, AFaultyDescriptionIsRefusedWhenBuilt) {
    // `what` is both the label of the case and a piece of text the error message must contain.
    struct Bad {
        const char* what;
        Builder builder;
    };
    std::vector<Bad> cases;
    // The faulty calls are chained here, outside the try block below, so a faulty value must not
    // throw until Build is called.
    cases.push_back({"no states", Builder("c").Bool("b")});
    cases.push_back({"clip length", Builder("c").State("S", 0.0f)});
    cases.push_back({"declared twice", Builder("c").Bool("b").Float("b").State("S")});
    cases.push_back(
        {"no such destination", Builder("c").Bool("b").State("S").Transition("S", "T").When("b")});
    cases.push_back({"needs a condition", Builder("c").State("S").State("T").Transition("S", "T")});
    cases.push_back(
        {"does not fit", Builder("c").Float("f").State("S").State("T").Transition("S", "T").When("f")});
    cases.push_back({"is not a float", Builder("c").Bool("b").State("S").SpeedParameter("b")});
    cases.push_back({"outside [0, 1]", Builder("c").State("S").Event(1.5f, "E")});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.builder.Build();
            // Reached only if Build did not throw. It records a failure and lets the remaining
            // cases run.
            ADD_FAILURE() << "built";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
        }
    }
    // A call with nothing to apply to, Loop before any state or ExitTime before any transition,
    // throws on the spot without waiting for Build.
    EXPECT_THROW(Builder("c").Loop(), std::logic_error);
    EXPECT_THROW(Builder("c").State("S").ExitTime(1.0f), std::logic_error);
}

}  // namespace
