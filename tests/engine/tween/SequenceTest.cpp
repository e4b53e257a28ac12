/*
 * Checks sequences, timelines built from tweens, callbacks, gaps and other sequences, against
 * values worked out by hand. A test builds one, steps the engine in frames of 0.1 s and compares
 * the animated values as they go. The Linear helper makes children that write to a float of the
 * test and log their completion in a list shared with the sequence's own callbacks, so the list
 * also shows the order. Once nested, a child takes its time from the sequence and no longer obeys
 * its own handle.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

namespace {
using engine::Ease;
using engine::LoopType;
using engine::Sequence;
using engine::Tween;
using engine::Tweens;

class SequenceTest : public testsupport::EngineTest {
  protected:
    std::vector<std::string> calls;

    // The float is captured by reference, so it has to outlive the frames in which the tween
    // plays. With linear ease, half the duration gives half the way.
    Tween Linear(float& v, float end, float duration, const char* name) {
        return Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, end, duration)
            .SetEase(Ease::Linear)
            .OnComplete([this, name] { calls.push_back(std::string(name) + " done"); });
    }
};

TEST_F(SequenceTest, AppendJoinInsertCallbackAndInterval) {
    float a = 0, b = 0, c = 0, d = 0;
    Sequence s = Tweens::MakeSequence()
                     .Append(Linear(a, 1, 0.2f, "a"))
                     .Join(Linear(b, 1, 0.2f, "b"))
                     .Append(Linear(c, 1, 0.2f, "c"))
                     .Insert(0.1f, Linear(d, 1, 0.2f, "d"))
                     .AppendCallback([this] { calls.push_back("callback"); })
                     .AppendInterval(0.1f)
                     .OnComplete([this] { calls.push_back("sequence done"); });
    // a and b fill 0 to 0.2, c 0.2 to 0.4 and the interval 0.4 to 0.5. Join starts b with a, and
    // Insert puts d at 0.1 to 0.3, so neither lengthens the timeline.
    EXPECT_FLOAT_EQ(s.Duration(), 0.5f);

    struct Frame {
        float a, b, c, d;
    };
    // One row per 0.1 s. In the second, at 0.2 s, d has played 0.1 of its 0.2 s and stands at 0.5,
    // while c is only about to start.
    const Frame expected[] = {
        {0.5f, 0.5f, 0.0f, 0.0f}, {1, 1, 0.0f, 0.5f}, {1, 1, 0.5f, 1}, {1, 1, 1, 1}, {1, 1, 1, 1},
    };
    for (int f = 0; f < 5; ++f) {
        RunFrames(1, 0.1);
        SCOPED_TRACE("frame " + std::to_string(f + 1));
        EXPECT_NEAR(a, expected[f].a, 1e-5f);
        EXPECT_NEAR(b, expected[f].b, 1e-5f);
        EXPECT_NEAR(c, expected[f].c, 1e-5f);
        EXPECT_NEAR(d, expected[f].d, 1e-5f);
        if (f == 3) {
            EXPECT_EQ(calls.back(), "callback");
            EXPECT_TRUE(s.IsActive());  // the interval is still to run
        }
    }
    // Completions follow end times: d ends at 0.3 s, before c at 0.4 s. a and b end together and
    // keep the order they were added in.
    EXPECT_EQ(calls, (std::vector<std::string>{"a done", "b done", "d done", "c done", "callback",
                                               "sequence done"}));
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

// Both children are made while y is 0. The second still has to read its start when its turn comes,
// at y = 1; a start read at creation would make it a move from 0 to 0.
TEST_F(SequenceTest, ChildStartsFromTheValueLeftByThePreviousChild) {
    auto& o = engine::SceneObject::Create("bob");
    auto& t = o.GetTransform();
    Tweens::MakeSequence()
        .Append(Tweens::LocalMoveY(t, 1.0f, 0.2f).SetEase(Ease::Linear))
        .Append(Tweens::LocalMoveY(t, 0.0f, 0.2f).SetEase(Ease::Linear))
        .SetLoops(-1, LoopType::Restart);
    const float ys[] = {0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f, 0.5f, 0.0f};
    for (float y : ys) {
        RunFrames(1, 0.1);
        EXPECT_NEAR(t.LocalPosition().y, y, 1e-5f);
    }
}

TEST_F(SequenceTest, LoopsReplayChildrenAndTheirCallbacks) {
    float a = 0, b = 0;
    int starts = 0;
    Tweens::MakeSequence()
        .AppendCallback([&] { ++starts; })
        .Append(Linear(a, 1, 0.1f, "a"))
        .Append(Linear(b, 1, 0.1f, "b"))
        .SetLoops(2, LoopType::Restart)
        .OnComplete([this] { calls.push_back("sequence done"); });
    RunFrames(3, 0.1);  // 0.3: second loop, half way
    EXPECT_EQ(starts, 2);
    EXPECT_NEAR(a, 1.0f, 1e-5f);
    EXPECT_NEAR(b, 0.0f, 1e-5f);  // rewound for the second loop
    // The second loop ends at 0.4 s; the frame after it shows that nothing is called again.
    RunFrames(2, 0.1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a done", "b done", "a done", "b done", "sequence done"}));
}

TEST_F(SequenceTest, IncrementalLoopsReplayASequenceButCarryOnInsideIt) {
    // The sequence restarts its timeline; a child looping incrementally carries on within it.
    float a = 0, b = 0;
    Tweens::MakeSequence()
        .Append(Linear(a, 1, 0.1f, "a"))
        .Append(Linear(b, 1, 0.1f, "b").SetLoops(2, LoopType::Incremental))
        .SetLoops(2, LoopType::Incremental);
    // 0.3 s per loop; at 0.3 s the second loop has just begun from the start.
    const float as[] = {1, 1, 0, 1, 1, 1};
    // b fills 0.1 to 0.3 s of each loop with two steps of +1. Its 2 is not seen in frame 3, since
    // the next loop has already rewound it, but stays in frame 6, where no loop follows.
    const float bs[] = {0, 1, 0, 0, 1, 2};
    for (int f = 0; f < 6; ++f) {
        RunFrames(1, 0.1);
        SCOPED_TRACE("frame " + std::to_string(f + 1));
        EXPECT_NEAR(a, as[f], 1e-5f);
        EXPECT_NEAR(b, bs[f], 1e-5f);
    }
}

TEST_F(SequenceTest, YoyoPlaysTheTimelineBackwards) {
    float a = 0, b = 0;
    Sequence s = Tweens::MakeSequence()
                     .Append(Linear(a, 1, 0.2f, "a"))
                     .Append(Linear(b, 1, 0.2f, "b"))
                     .SetLoops(2, LoopType::Yoyo);
    // Frames 5 to 8 run from 0.4 s back to 0, so b unwinds before a: at 0.7 s the timeline stands
    // at 0.1, where a is 0.5 and b is 0.
    const float as[] = {0.5f, 1, 1, 1, 1, 1, 0.5f, 0};
    const float bs[] = {0, 0, 0.5f, 1, 0.5f, 0, 0, 0};
    for (int f = 0; f < 8; ++f) {
        RunFrames(1, 0.1);
        SCOPED_TRACE("frame " + std::to_string(f + 1));
        EXPECT_NEAR(a, as[f], 1e-5f);
        EXPECT_NEAR(b, bs[f], 1e-5f);
    }
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, CompleteRunsWhatIsLeftInOrder) {
    float a = 0, b = 0;
    Sequence s = Tweens::MakeSequence()
                     .Append(Linear(a, 1, 0.2f, "a"))
                     .AppendCallback([this] { calls.push_back("callback"); })
                     .Append(Linear(b, 2, 0.2f, "b"))
                     .OnComplete([this] { calls.push_back("sequence done"); })
                     .OnKill([this] { calls.push_back("sequence killed"); });
    RunFrames(1, 0.1);
    s.Complete();
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 2.0f);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"a done", "callback", "b done", "sequence done", "sequence killed"}));
}

TEST_F(SequenceTest, ChildTargetDestroyedKillsTheSequenceWithoutCallbacks) {
    auto& o = engine::SceneObject::Create("o");
    float a = 0;
    Sequence s = Tweens::MakeSequence()
                     .Append(Linear(a, 1, 0.2f, "a"))
                     .Append(Tweens::Scale(o.GetTransform(), 2.0f, 0.2f))
                     .OnComplete([this] { calls.push_back("sequence done"); })
                     .OnKill([this] { calls.push_back("sequence killed"); });
    RunFrames(1, 0.1);
    // The object is still there for the next frame, which takes the timeline to 0.2 s and finishes
    // a. After that the Scale child has lost its target and the whole sequence goes, calling
    // neither OnComplete nor OnKill.
    engine::SceneObject::Destroy(o);
    RunFrames(5, 0.1);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(calls, (std::vector<std::string>{"a done"}));  // a finished in the frame the object went
}

TEST_F(SequenceTest, NestedTweensAreControlledThroughTheirSequenceOnly) {
    float a = 0;
    Tween child = Linear(a, 1, 0.4f, "a");
    Sequence s = Tweens::MakeSequence().Append(child).SetTarget(&calls);
    // Both calls are ignored because child now belongs to s: it still reaches 0.1 / 0.4 = 0.25 in
    // the next frame.
    child.Kill();
    child.Pause();
    RunFrames(1, 0.1);
    EXPECT_TRUE(child.IsActive());
    EXPECT_TRUE(child.IsPlaying());
    EXPECT_NEAR(a, 0.25f, 1e-5f);
    // A second sequence cannot take the child, and a started sequence takes nothing more.
    float b = 0;
    Sequence other = Tweens::MakeSequence().Append(child);
    s.Append(Linear(b, 1, 0.1f, "b"));
    EXPECT_EQ(engine::Log::Count(engine::LogType::Warning), 2u);
    EXPECT_FLOAT_EQ(s.Duration(), 0.4f);
    // Kill per target reaches the sequence (and with it the child).
    EXPECT_EQ(Tweens::Kill(static_cast<const void*>(&calls)), 1);
    EXPECT_FALSE(child.IsActive());
    (void)other;
}

TEST_F(SequenceTest, SequenceInsideASequence) {
    float a = 0, b = 0;
    Sequence inner = Tweens::MakeSequence().Append(Linear(a, 1, 0.2f, "a"));
    // inner and b both start at 0.1 s, after the interval; inner ends at 0.3 s, b at 0.2 s. The
    // outer handle is dropped, which does not stop the sequence.
    Tweens::MakeSequence().AppendInterval(0.1f).Append(inner).Join(Linear(b, 1, 0.1f, "b"));
    RunFrames(2, 0.1);
    EXPECT_NEAR(a, 0.5f, 1e-5f);
    EXPECT_NEAR(b, 1.0f, 1e-5f);
    RunFrames(1, 0.1);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

}  // namespace
