/*
 * Checks single tweens, and a few sequences, by stepping frames of known length and comparing
 * values, callbacks and handles with results worked out by hand. FloatTween animates the fixture's
 * value field and Recorded logs a tween's callbacks in calls, so a test can check both the number
 * and the order of events. Tests that loop over a table reset the engine before each row and then
 * set up the animated data again. Linear ease is used wherever a value in mid-flight is compared
 * with a worked number.
 */
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

namespace {
using engine::Ease;
using engine::LoopType;
using engine::Tween;
using engine::Tweens;
using engine::UpdateType;
using engine::Vector3;

class TweenTest : public testsupport::EngineTest {
  protected:
    float value = 0.0f;
    std::vector<std::string> calls;

    // The getter is read when the tween starts, not here, so a new tween sets out from wherever
    // value was left. After time t, value is start + (end - start) * t / duration.
    Tween FloatTween(float end, float duration) {
        return Tweens::To([this] { return value; }, [this](float v) { value = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
    // The handle is taken by value, yet the copy controls the same tween, so the caller may go on
    // with either.
    Tween Recorded(Tween t) {
        return t.OnStart([this] { calls.push_back("start"); })
            .OnUpdate([this] { calls.push_back("update"); })
            .OnComplete([this] { calls.push_back("complete"); })
            .OnKill([this] { calls.push_back("kill"); });
    }
    int Count(const std::string& what) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), what));
    }
};

// A linear 0 -> 1 tween over 0.5 s, frames of 0.1 s (five fixed steps each), at time scale 1 and 0.
struct TimingRow {
    const char* name;
    UpdateType update;
    float timeScale;
    std::vector<float> afterFrame;  // value after each of 7 frames
};

TEST_F(TweenTest, TimingTable) {
    // 0.1 s of 0.5 s adds 0.2 per frame. The two frames after the end show that the value is left
    // alone.
    const std::vector<float> plays{0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.0f, 1.0f};
    const std::vector<float> frozen(7, 0.0f);
    const TimingRow rows[] = {
        {"scaled x1", UpdateType::Scaled, 1.0f, plays},
        {"unscaled x1", UpdateType::Unscaled, 1.0f, plays},
        {"fixed x1", UpdateType::Fixed, 1.0f, plays},
        {"scaled x0", UpdateType::Scaled, 0.0f, frozen},
        {"unscaled x0", UpdateType::Unscaled, 0.0f, plays},
        {"fixed x0", UpdateType::Fixed, 0.0f, frozen},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        engine::Engine::ResetProcessState();
        engine::Time::SetTimeScale(row.timeScale);
        value = 0.0f;
        calls.clear();
        Tween t = Recorded(FloatTween(1.0f, 0.5f).SetUpdate(row.update));
        for (std::size_t f = 0; f < row.afterFrame.size(); ++f) {
            RunFrames(1, 0.1);
            SCOPED_TRACE("frame " + std::to_string(f + 1));
            EXPECT_NEAR(value, row.afterFrame[f], 1e-5f);
        }
        const bool completes = row.afterFrame.back() == 1.0f;
        if (completes) {
            EXPECT_EQ(value, 1.0f);  // exactly the end value
            EXPECT_FALSE(t.IsActive());
            EXPECT_EQ(Count("start"), 1);
            EXPECT_EQ(Count("complete"), 1);
            EXPECT_EQ(Count("kill"), 1);
            // Fixed-time tweens update once per fixed step (25 steps), the others once per frame (5).
            EXPECT_EQ(Count("update"), row.update == UpdateType::Fixed ? 25 : 5);
            // Stops the test here if the log is short, as size() - 2 could wrap around and index
            // out of range.
            ASSERT_GE(calls.size(), 3u);
            EXPECT_EQ(calls.front(), "start");
            EXPECT_EQ(calls[calls.size() - 2], "complete");
            EXPECT_EQ(calls.back(), "kill");
        } else {
            // A clock at a standstill is not a pause: the tween still counts as playing.
            EXPECT_TRUE(t.IsActive());
            EXPECT_TRUE(t.IsPlaying());
            EXPECT_TRUE(calls.empty());  // a frozen clock calls nothing, not even the start
        }
    }
}

TEST_F(TweenTest, FixedStepTweenEndsOnItsLastStepAndUpdatesOnEveryStep) {
    // One second at the default 0.02 s step is exactly 50 steps, although 0.02 is not exact in float.
    int updates = 0;
    // Becomes true only if OnComplete finds exactly 50 updates counted, which pins both the step
    // of the completion and the order of the two callbacks.
    bool completedOnUpdateStep = false;
    Tween t = FloatTween(1.0f, 1.0f).SetUpdate(UpdateType::Fixed).OnUpdate([&] { ++updates; });
    t.OnComplete([&] { completedOnUpdateStep = (updates == 50); });
    RunFrames(10, 0.1);
    EXPECT_EQ(updates, 50);
    EXPECT_TRUE(completedOnUpdateStep);
    EXPECT_EQ(value, 1.0f);
}

struct PhaseProbe : engine::Behaviour {
    // Has to be set before the first frame, since the methods below read through it unchecked.
    float* value = nullptr;
    std::vector<float> inUpdate, inLateUpdate, inFixed;
    void Update() override { inUpdate.push_back(*value); }
    void LateUpdate() override { inLateUpdate.push_back(*value); }
    void FixedUpdate() override { inFixed.push_back(*value); }
};

TEST_F(TweenTest, AdvancesBetweenUpdateAndLateUpdate) {
    auto& probe = engine::SceneObject::Create("probe").AddComponent<PhaseProbe>();
    probe.value = &value;
    // Moves 0.25 per frame. In frame 2 Update still sees the 0.25 of frame 1, and LateUpdate
    // already sees 0.5.
    FloatTween(1.0f, 0.4f);
    RunFrames(2, 0.1);
    // Frame 1 runs the probe's Start, then Update; the tween moves after Update and before LateUpdate.
    EXPECT_EQ(probe.inUpdate, (std::vector<float>{0.0f, 0.25f}));
    EXPECT_EQ(probe.inLateUpdate, (std::vector<float>{0.25f, 0.5f}));
}

TEST_F(TweenTest, DelayThenStartReadsTheValueWhenItStarts) {
    Tween t = Recorded(FloatTween(1.0f, 0.2f).SetDelay(0.2f));
    RunFrames(1, 0.1);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(t.IsPlaying());  // waiting out its delay counts as playing
    value = 0.5f;                // changed during the delay: the tween starts from here
    // The delay is used up exactly in this frame, so OnStart runs but no time is left to move.
    RunFrames(1, 0.1);
    EXPECT_EQ(calls.front(), "start");
    EXPECT_FLOAT_EQ(value, 0.5f);
    RunFrames(1, 0.1);
    // Half way from 0.5 to 1. A start read at creation, 0, would give 0.5 here.
    EXPECT_FLOAT_EQ(value, 0.75f);
    RunFrames(1, 0.1);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(Count("complete"), 1);
}

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
    Tween a = Recorded(FloatTween(1.0f, 1.0f));
    RunFrames(2, 0.1);
    a.Kill();
    EXPECT_FLOAT_EQ(value, 0.2f);
    EXPECT_EQ(calls.back(), "kill");
    EXPECT_EQ(Count("complete"), 0);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(a.IsPlaying());

    calls.clear();
    Tween b = Recorded(FloatTween(3.0f, 1.0f));
    RunFrames(1, 0.1);
    b.Kill(true);
    EXPECT_EQ(value, 3.0f);
    // The first update comes from the frame, the second from Kill(true), which writes the end
    // value and then runs complete and kill before returning.
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "update", "update", "complete", "kill"}));
    RunFrames(3, 0.1);
    EXPECT_EQ(calls.size(), 5u);  // nothing more once killed

    calls.clear();
    Tween c = Recorded(FloatTween(5.0f, 1.0f));
    c.Complete();  // before it ever ran: it starts, jumps to the end and is done
    EXPECT_EQ(value, 5.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "update", "complete", "kill"}));
    EXPECT_FALSE(c.IsActive());
}

TEST_F(TweenTest, KillFromItsOwnUpdateEndsItAtOnce) {
    // Declared before it is assigned so that the callback below can capture the handle and kill
    // the tween it belongs to.
    Tween t;
    int updates = 0;
    t = Recorded(FloatTween(1.0f, 1.0f).SetUpdate(UpdateType::Fixed));
    t.OnUpdate([&] {
        if (++updates == 3) t.Kill();
    });
    // The third update falls in the middle of frame 1, which has five fixed steps. Steps 4 and 5
    // of that same frame already have to leave the tween alone.
    RunFrames(5, 0.1);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(Count("kill"), 1);
    EXPECT_EQ(Count("complete"), 0);
}

TEST_F(TweenTest, LoopsRestartYoyoAndEndless) {
    struct Row {
        const char* name;
        int loops;
        LoopType type;
        std::vector<float> afterFrame;  // 0.1 s frames, 0.2 s loops
        bool endsActive;
    };
    // At an inner loop boundary the value shown is the start of the next loop: restart gives 0 at
    // 0.2 s, not 1. At the last boundary the end value stays. A yoyo reads the same from both
    // sides, and ends at 0 after an even number of loops, at 1 after an odd one.
    const Row rows[] = {
        {"restart x2", 2, LoopType::Restart, {0.5f, 0.0f, 0.5f, 1.0f, 1.0f}, false},
        {"yoyo x2", 2, LoopType::Yoyo, {0.5f, 1.0f, 0.5f, 0.0f, 0.0f}, false},
        {"yoyo x3", 3, LoopType::Yoyo, {0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f, 1.0f}, false},
        {"yoyo endless", -1, LoopType::Yoyo, {0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f, 0.5f, 0.0f}, true},
        {"restart endless", -1, LoopType::Restart, {0.5f, 0.0f, 0.5f, 0.0f, 0.5f}, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        engine::Engine::ResetProcessState();
        value = 0.0f;
        int completes = 0;
        Tween t = FloatTween(1.0f, 0.2f).SetLoops(row.loops, row.type).OnComplete([&] { ++completes; });
        // The duration counts all loops, so 2 loops of 0.2 s give 0.4, and -1 marks an endless
        // tween.
        EXPECT_FLOAT_EQ(t.Duration(), row.loops < 0 ? -1.0f : 0.2f * row.loops);
        for (std::size_t f = 0; f < row.afterFrame.size(); ++f) {
            RunFrames(1, 0.1);
            EXPECT_NEAR(value, row.afterFrame[f], 1e-5f) << "frame " << f + 1;
        }
        EXPECT_EQ(t.IsActive(), row.endsActive);
        EXPECT_EQ(completes, row.endsActive ? 0 : 1);
    }
}

TEST_F(TweenTest, EndlessTweenHasNoEndToCompleteTo) {
    Tween t = Recorded(FloatTween(1.0f, 0.2f).SetLoops(-1, LoopType::Yoyo));
    RunFrames(1, 0.1);
    t.Complete();
    EXPECT_TRUE(t.IsActive());
    EXPECT_FLOAT_EQ(value, 0.5f);
    t.Kill(true);  // a kill with completion still kills it, but there is no end to jump to
    EXPECT_FALSE(t.IsActive());
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_EQ(Count("complete"), 0);
    EXPECT_EQ(Count("kill"), 1);
}

TEST_F(TweenTest, TargetDestroyedMidTweenIsKilledWithoutCallbacks) {
    auto& o = engine::SceneObject::Create("mover");
    Tween t = Recorded(Tweens::Move(o.GetTransform(), {10, 0, 0}, 1.0f).SetEase(Ease::Linear));
    RunFrames(2, 0.1);
    EXPECT_NEAR(o.GetTransform().Position().x, 2.0f, 1e-5f);
    calls.clear();
    engine::SceneObject::Destroy(o);
    RunFrames(1, 0.1);  // the tween still moves it in this frame; the object goes at the frame's end
    // Drops the update of that last frame, so that the log shows only what the removal itself
    // calls, which is nothing: not even kill.
    calls.clear();
    RunFrames(3, 0.1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, OwnerDestroyedEndsTheTweenWhateverTargetWasSet) {
    auto& o = engine::SceneObject::Create("o");
    int key = 0;
    // SetTarget replaces the key that IsTweening looks for, but not the tie to the transform being
    // written. That tie is what ends the tween below when the object is destroyed.
    Tween t = Tweens::Scale(o.GetTransform(), 2.0f, 1.0f).SetTarget(&key);
    RunFrames(1, 0.1);
    EXPECT_TRUE(Tweens::IsTweening(&key));
    EXPECT_FALSE(Tweens::IsTweening(o.GetTransform()));
    engine::SceneObject::Destroy(o);
    RunFrames(2, 0.1);  // would write into the destroyed transform if it went on
    EXPECT_FALSE(t.IsActive());
}

// Counts its moves, which shows that the tween writes on the fixed step; the final position alone
// would not tell.
struct FakeBody : engine::Component {
    Vector3 position;
    int moves = 0;
    Vector3 Position() const { return position; }
    void MovePosition(Vector3 p) {
        position = p;
        ++moves;
    }
};
static_assert(engine::MovableBody<FakeBody>);

TEST_F(TweenTest, BodyMoveOnTheFixedStepAndRotations) {
    auto& o = engine::SceneObject::Create("body");
    auto& body = o.AddComponent<FakeBody>();
    bool arrived = false;
    Tweens::BodyMove(body, {0, 0, 4}, 0.1f).SetUpdate(UpdateType::Fixed).OnComplete([&] { arrived = true; });
    // Shake: (0,0,5) -> (0,0,-5) in 0.1 s, three yoyo loops, ending on the far side.
    auto& coin = engine::SceneObject::Create("coin");
    coin.GetTransform().SetLocalEulerAngles({0, 0, 5});
    Tweens::LocalRotate(coin.GetTransform(), {0, 0, -5}, 0.1f)
        .SetLoops(3, LoopType::Yoyo)
        .SetEase(Ease::Linear);
    // The coin passes its midpoint here. The body's moves are counted only after the next frame,
    // as 0.05 s is two and a half fixed steps and 0.1 s is five.
    RunFrames(1, 0.05);
    EXPECT_NEAR(coin.GetTransform().LocalEulerAngles().z, 0.0f, 1e-3f);
    RunFrames(1, 0.05);
    EXPECT_EQ(body.moves, 5);  // once per fixed step
    EXPECT_TRUE(arrived);
    EXPECT_EQ(body.position, (Vector3{0, 0, 4}));
    // Angles read back between 0 and 360, so -5 shows as 355. Loop 2 then ends at 5 and loop 3 at
    // 355 again.
    EXPECT_NEAR(coin.GetTransform().LocalEulerAngles().z, 355.0f, 1e-3f);
    RunFrames(1, 0.1);
    EXPECT_NEAR(coin.GetTransform().LocalEulerAngles().z, 5.0f, 1e-3f);
    RunFrames(1, 0.1);
    EXPECT_NEAR(coin.GetTransform().LocalEulerAngles().z, 355.0f, 1e-3f);
    EXPECT_FALSE(Tweens::IsTweening(coin.GetTransform()));
}

TEST_F(TweenTest, RunsOnInactiveObjects) {
    auto& o = engine::SceneObject::Create("hidden");
    o.SetActive(false);
    Tweens::Scale(o.GetTransform(), 0.3f, 0.2f).SetUpdate(UpdateType::Unscaled);
    // A scaled tween would stand still from here on; the unscaled one finishes its 0.2 s in two
    // frames, although its object is inactive.
    engine::Time::SetTimeScale(0.0f);
    RunFrames(2, 0.1);
    EXPECT_EQ(o.GetTransform().LocalScale(), (Vector3{0.3f, 0.3f, 0.3f}));
}

TEST_F(TweenTest, KillPerTargetWithAndWithoutCompleting) {
    auto& a = engine::SceneObject::Create("a");
    auto& b = engine::SceneObject::Create("b");
    std::vector<std::string> done;
    Tweens::LocalMove(a.GetTransform(), {4, 0, 0}, 1.0f).OnComplete([&] { done.push_back("a move"); });
    Tweens::Scale(a.GetTransform(), 2.0f, 1.0f).OnComplete([&] { done.push_back("a scale"); });
    Tween other = Tweens::LocalMove(b.GetTransform(), {4, 0, 0}, 1.0f);
    RunFrames(1, 0.1);
    EXPECT_TRUE(Tweens::IsTweening(a.GetTransform()));

    // Returns the number of tweens ended on that target. Both are at their end values and have run
    // their callbacks by then, and b's tween is not touched.
    EXPECT_EQ(Tweens::Kill(a.GetTransform(), true), 2);
    EXPECT_EQ(done, (std::vector<std::string>{"a move", "a scale"}));
    EXPECT_EQ(a.GetTransform().LocalPosition(), (Vector3{4, 0, 0}));
    EXPECT_EQ(a.GetTransform().LocalScale(), (Vector3{2, 2, 2}));
    EXPECT_FALSE(Tweens::IsTweening(a.GetTransform()));
    EXPECT_TRUE(other.IsActive());

    // No ease was chosen, so the midway value is taken as found; the kill must not change it.
    Vector3 mid = b.GetTransform().LocalPosition();
    EXPECT_EQ(Tweens::Kill(b.GetTransform()), 1);
    EXPECT_EQ(b.GetTransform().LocalPosition(), mid);
    EXPECT_EQ(Tweens::Kill(b.GetTransform()), 0);
}

TEST_F(TweenTest, SnappingIntsAndRelativeEnds) {
    auto& o = engine::SceneObject::Create("o");
    std::vector<float> xs;
    // The last argument snaps each written value to a whole number: frame 1 is at 10 / 7 = 1.43
    // and gives 1.
    Tweens::LocalMoveX(o.GetTransform(), 10.0f, 0.7f, true).SetEase(Ease::Linear).OnUpdate([&] {
        xs.push_back(o.GetTransform().LocalPosition().x);
    });
    int counter = 0;
    Tweens::To([&] { return counter; }, [&](int v) { counter = v; }, 10, 0.4f).SetEase(Ease::Linear);
    auto& r = engine::SceneObject::Create("r");
    r.GetTransform().SetLocalPosition({100, 0, 0});
    // Relative, so -300 is added to the start: 100 - 300 = -200, reached within the first frame.
    Tweens::LocalMoveX(r.GetTransform(), -300.0f, 0.1f).SetRelative();
    RunFrames(1, 0.1);
    EXPECT_EQ(counter, 2);  // 2.5 rounds half to even
    EXPECT_FLOAT_EQ(r.GetTransform().LocalPosition().x, -200.0f);
    RunFrames(7, 0.1);
    EXPECT_EQ(counter, 10);
    for (float x : xs) EXPECT_EQ(x, std::nearbyint(x));
    EXPECT_EQ(xs.back(), 10.0f);
}

TEST_F(TweenTest, CallbackExceptionIsLoggedAndTheTweenGoesOn) {
    int updates = 0;
    FloatTween(1.0f, 0.3f).OnUpdate([&] {
        ++updates;
        // Leaves the callback on each of the three frames; the engine catches and logs it, and the
        // tween still reaches its end.
        throw std::runtime_error("boom");
    });
    RunFrames(4, 0.1);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(engine::Log::Count(engine::LogType::Exception, "boom"), 3u);
}

TEST_F(TweenTest, StaleHandlesControlNothing) {
    Tween old = FloatTween(1.0f, 0.1f);
    RunFrames(1, 0.1);
    EXPECT_FALSE(old.IsActive());
    float other = 0.0f;
    Tween fresh = Tweens::Float(0.0f, 1.0f, 1.0f, [&](float v) { other = v; });  // may reuse the record
    // old ended by itself, so these calls have to miss even if fresh now sits in the same record;
    // otherwise fresh would be killed or paused.
    old.Kill();
    old.Pause();
    RunFrames(1, 0.1);
    EXPECT_TRUE(fresh.IsPlaying());
    EXPECT_GT(other, 0.0f);
    engine::Engine::ResetProcessState();
    EXPECT_FALSE(fresh.IsActive());  // handles do not survive a reset
}

TEST_F(TweenTest, PauseAndPlay) {
    Tween t = FloatTween(1.0f, 0.4f);
    RunFrames(1, 0.1);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_TRUE(t.IsActive());
    // Paused frames add no time: play resumes from 0.1 s, so one more frame gives 0.2 / 0.4 = 0.5.
    RunFrames(3, 0.1);
    EXPECT_FLOAT_EQ(value, 0.25f);
    t.Play();
    RunFrames(1, 0.1);
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenTest, ClearKillsEverythingSilently) {
    Recorded(FloatTween(1.0f, 1.0f));
    Recorded(Tweens::MakeSequence().AppendInterval(1.0f));
    RunFrames(1, 0.1);
    calls.clear();
    // Unlike Kill, this ends tweens and sequences without calling OnKill.
    Tweens::Clear();
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
    RunFrames(2, 0.1);
    EXPECT_TRUE(calls.empty());
}

TEST_F(TweenTest, InvalidDurationIsLoggedAndCompletesAtOnce) {
    Tween t = FloatTween(2.0f, -1.0f);
    // The warning is logged when the tween is made, before any frame runs. The first frame then
    // writes the end value and ends the tween.
    EXPECT_EQ(engine::Log::Count(engine::LogType::Warning, "duration"), 1u);
    RunFrames(1, 0.1);
    EXPECT_EQ(value, 2.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, IncrementalLoopsCarryOnFromEachEnd) {
    struct Row {
        const char* name;
        float start;
        int loops;
        bool relative;
        std::vector<float> afterFrame;  // 0.1 s frames, 0.2 s loops of +1
    };
    // The step of a loop is end minus start, and each loop adds it to where the last one ended: 0,
    // 1, 2, 3. With a relative end the step is the given 1, so 5 goes to 6 and then to 7.
    const Row rows[] = {
        {"three loops", 0.0f, 3, false, {0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.0f}},
        {"relative from 5", 5.0f, 2, true, {5.5f, 6.0f, 6.5f, 7.0f, 7.0f}},
        {"endless", 0.0f, -1, false, {0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.5f, 4.0f}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        engine::Engine::ResetProcessState();
        value = row.start;
        FloatTween(1.0f, 0.2f).SetRelative(row.relative).SetLoops(row.loops, LoopType::Incremental);
        for (std::size_t f = 0; f < row.afterFrame.size(); ++f) {
            RunFrames(1, 0.1);
            EXPECT_NEAR(value, row.afterFrame[f], 1e-5f) << "frame " << f + 1;
        }
    }
}

TEST_F(TweenTest, IncrementalWholeNumbersSaturateAndRotationsKeepTurning) {
    int counter = 0;
    Tweens::To([&] { return counter; }, [&](int v) { counter = v; }, 2000000000, 0.1f)
        .SetEase(Ease::Linear)
        .SetLoops(3, LoopType::Incremental);
    // A 64-bit count has to keep its digits: 4e18 needs 42 significant bits, more than a float
    // holds, so the exact comparison below would fail if the value went through one.
    std::int64_t coins = 0;
    Tweens::To([&] { return coins; }, [&](std::int64_t v) { coins = v; }, std::int64_t{8000000000000000000},
               0.1f)
        .SetEase(Ease::Linear)
        .SetLoops(2, LoopType::Incremental);
    // A small turn of 2 degrees per 0.1 s loop, endless: after 2001 frames of 0.05 s, 1000.5 turns.
    auto& wheel = engine::SceneObject::Create("wheel");
    Tweens::LocalRotate(wheel.GetTransform(), {0, 0, 2}, 0.1f)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental);
    RunFrames(1, 0.05);
    EXPECT_EQ(counter, 1000000000);
    EXPECT_EQ(coins, 4000000000000000000);
    EXPECT_NEAR(wheel.GetTransform().LocalEulerAngles().z, 1.0f, 1e-2f);
    // Now at 0.15 s, one and a half loops: 1.5 * 2e9 = 3e9 for the counter and 1.5 * 2 = 3 degrees
    // for the wheel.
    RunFrames(2, 0.05);
    EXPECT_EQ(counter, std::numeric_limits<int>::max());         // 3e9 does not fit: it saturates
    EXPECT_EQ(coins, std::numeric_limits<std::int64_t>::max());  // nor does 1.2e19
    EXPECT_NEAR(wheel.GetTransform().LocalEulerAngles().z, 3.0f, 1e-2f);
    RunFrames(1998, 0.05);
    // 1000.5 loops of 2 degrees are 2001 degrees, five full circles of 360 and 201 more.
    EXPECT_NEAR(wheel.GetTransform().LocalEulerAngles().z, 201.0f, 1e-2f);
}

TEST_F(TweenTest, OneAxisMovesLeaveTheOtherAxes) {
    // A local-y drop in a sequence, and an anchored bob: +10 relative, endless yoyo.
    auto& candy = engine::SceneObject::Create("candy");
    candy.GetTransform().SetLocalPosition({1, 2, 3});
    Tweens::MakeSequence()
        .Append(Tweens::LocalMoveY(candy.GetTransform(), 0.0f, 0.2f).SetEase(Ease::OutQuint))
        .Append(Tweens::LocalMoveY(candy.GetTransform(), 2.0f, 0.2f).SetEase(Ease::OutQuint));
    auto& arrowObject = engine::SceneObject::CreateWith<engine::RectTransform>("arrow");
    auto& arrow = static_cast<engine::RectTransform&>(arrowObject.GetTransform());
    arrow.SetAnchoredPosition({7, 40});
    Tweens::AnchorPosY(arrow, 10.0f, 0.5f).SetRelative().SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    // Each 0.2 s frame ends one candy child: down to 0, then back to 2. The arrow goes from 40 to
    // 50 in 0.5 s, so 0.2 s gives 44 and 0.4 s gives 48.
    const float candyY[] = {0.0f, 2.0f};
    const float arrowY[] = {44.0f, 48.0f};
    for (int f = 0; f < 2; ++f) {
        RunFrames(1, 0.2);
        EXPECT_EQ(candy.GetTransform().LocalPosition(), (Vector3{1, candyY[f], 3}));
        EXPECT_EQ(arrow.AnchoredPosition().x, 7.0f);
        EXPECT_NEAR(arrow.AnchoredPosition().y, arrowY[f], 1e-4f);
    }
    RunFrames(4, 0.2);  // 1.2 s: back at the start after one yoyo, then 0.2 s up again
    EXPECT_NEAR(arrow.AnchoredPosition().y, 44.0f, 1e-4f);
}

// A stand-in for any engine object with a colour, as a material is.
struct Tinted : engine::Object {
    engine::Color color = engine::Color::White();
    engine::Color GetColor() const { return color; }
    void SetColor(const engine::Color& c) { color = c; }
    // Only marks the object dead; its memory stays, so the test can still read color afterwards.
    void Destroy() { MarkDead(); }
};
static_assert(engine::ColoredObject<Tinted>);

TEST_F(TweenTest, ColourTweensOnAnyColouredObject) {
    Tinted body, flash;
    bool flashed = false;
    Tween rage = Tweens::Color(body, engine::Color::Red(), 1.0f).SetEase(Ease::Linear);
    Tweens::MakeSequence()
        .Append(Tweens::Color(flash, engine::Color::Black(), 0.5f).SetEase(Ease::Linear))
        .Append(Tweens::Color(flash, engine::Color::White(), 0.25f).SetEase(Ease::Linear))
        .OnComplete([&] { flashed = true; });
    RunFrames(5, 0.1);
    // Green is compared because going from white to red leaves the red channel at 1 throughout.
    EXPECT_NEAR(body.color.g, 0.5f, 1e-5f);
    EXPECT_NEAR(flash.color.g, 0.0f, 1e-5f);
    // At 0.8 s the flash, 0.5 + 0.25 = 0.75 s long, is over while rage still runs.
    RunFrames(3, 0.1);
    EXPECT_EQ(flash.color, engine::Color::White());
    EXPECT_TRUE(flashed);
    EXPECT_TRUE(Tweens::IsTweening(body));
    body.Destroy();  // a destroyed material is never written again
    engine::Color before = body.color;
    RunFrames(1, 0.1);
    EXPECT_FALSE(rage.IsActive());
    EXPECT_EQ(body.color, before);
}

TEST_F(TweenTest, KillPerTargetReachesEveryClock) {
    struct Row {
        const char* name;
        bool complete;
        bool started;  // the tweens have played a frame, or were made this frame
    };
    const Row rows[] = {
        {"running, killed", false, true},
        {"running, completed", true, true},
        {"new, killed", false, false},
        {"new, completed", true, false},
    };
    const UpdateType clocks[] = {UpdateType::Scaled, UpdateType::Unscaled, UpdateType::Fixed};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine::Engine::ResetProcessState();
        auto& animal = engine::SceneObject::Create("animal");
        engine::Transform& t = animal.GetTransform();
        Tinted material;
        float owned = 0.0f;
        Tinted bystander;
        Tween other = Tweens::Color(bystander, engine::Color::Red(), 1.0f);
        // Each clock gets one tween for each of three targets, so a Kill that looked at one clock
        // alone would return 1 instead of 3.
        for (UpdateType clock : clocks) {
            Tweens::LocalMove(t, {4, 0, 0}, 1.0f).SetUpdate(clock);
            Tweens::Color(material, engine::Color::Black(), 1.0f).SetUpdate(clock);
            // This tween writes a plain float and is tied to the object only by SetTarget.
            Tweens::To([&] { return owned; }, [&](float v) { owned = v; }, 1.0f, 1.0f)
                .SetTarget(animal)
                .SetUpdate(clock);
        }
        // When skipped, the tweens are killed before they have played at all and must be found all
        // the same.
        if (row.started) RunFrames(1, 0.1);
        // The count is 3 and not 6: tweens aimed at the object are not found through its
        // transform.
        EXPECT_EQ(Tweens::Kill(t, row.complete), 3);
        EXPECT_EQ(Tweens::Kill(material, row.complete), 3);
        EXPECT_EQ(Tweens::Kill(animal, row.complete), 3);
        // Taken after the kills. In the rows without completion these are whatever was reached,
        // and two more frames must not change them.
        const Vector3 position = t.LocalPosition();
        const engine::Color colour = material.color;
        const float ownedValue = owned;
        if (row.complete) {
            EXPECT_EQ(position, (Vector3{4, 0, 0}));
            EXPECT_EQ(colour, engine::Color::Black());
            EXPECT_EQ(ownedValue, 1.0f);
        }
        RunFrames(2, 0.1);
        EXPECT_EQ(t.LocalPosition(), position);
        EXPECT_EQ(material.color, colour);
        EXPECT_EQ(owned, ownedValue);
        EXPECT_FALSE(Tweens::IsTweening(t) || Tweens::IsTweening(material) || Tweens::IsTweening(animal));
        EXPECT_TRUE(other.IsActive());
    }
}

}  // namespace
