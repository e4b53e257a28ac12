/*
 * Moves a transform along lists of points with a path tween and checks its position after a set
 * number of frames. Most tests use one L-shaped path of length 7 with linear easing and 0.7 s, so
 * a frame of 0.1 s covers one unit and expected positions can be counted off along the way.
 * Positions on the way are compared with a tolerance, end points mostly exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

namespace {
using engine::Ease;
using engine::LoopType;
using engine::Transform;
using engine::Tween;
using engine::Tweens;
using engine::Vector3;

class PathTest : public testsupport::EngineTest {
  protected:
    static Transform& Hand() { return engine::SceneObject::Create("hand").GetTransform(); }

    void ExpectNear(Vector3 got, Vector3 want) {
        EXPECT_NEAR(got.x, want.x, 1e-4f);
        EXPECT_NEAR(got.y, want.y, 1e-4f);
        EXPECT_NEAR(got.z, want.z, 1e-4f);
    }
};

// An L of length 7: 3 along x, then 4 along y.
const std::vector<Vector3> kL{{0, 0, 0}, {3, 0, 0}, {3, 4, 0}};

TEST_F(PathTest, WalksTheSegmentsAtAnEvenSpeedFromTheFirstPoint) {
    Transform& hand = Hand();
    hand.SetPosition({10, 10, 10});  // not on the path: the walk starts at its first point all the same
    // The time is shared out by length and not by segment: the first leg takes 3 frames and the
    // second 4. Half the time for each leg would put the corner between two frames.
    Tween t = Tweens::Path(hand, kL, 0.7f).SetEase(Ease::Linear);
    const Vector3 expected[] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {3, 1, 0}, {3, 2, 0}, {3, 3, 0}, {3, 4, 0}};
    for (std::size_t f = 0; f < std::size(expected); ++f) {
        RunFrames(1, 0.1);
        SCOPED_TRACE("frame " + std::to_string(f + 1));
        ExpectNear(hand.Position(), expected[f]);
    }
    EXPECT_EQ(hand.Position(), (Vector3{3, 4, 0}));  // the last point exactly
    EXPECT_FALSE(t.IsActive());
}

TEST_F(PathTest, LoopsRestartFromTheFirstPointOrCarryOnIncrementally) {
    struct Row {
        const char* name;
        LoopType type;
        Vector3 afterTenFrames;  // 0.1 s frames, 0.7 s laps: 0.3 s into the second lap
    };
    // Ten frames are one lap of 7 units plus 3. Restart counts the 3 from the first point;
    // incremental adds the lap's offset (3, 4, 0) to that and gets (6, 4, 0).
    const Row rows[] = {
        {"restart", LoopType::Restart, {3, 0, 0}},
        {"yoyo", LoopType::Yoyo, {3, 1, 0}},  // 0.3 s back from the end: 3 back along the way
        {"incremental", LoopType::Incremental, {6, 4, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The tweens loop without end, so the one from the previous row has to be cleared away
        // before the next row runs.
        engine::Engine::ResetProcessState();
        Transform& t = Hand();
        Tweens::Path(t, kL, 0.7f).SetEase(Ease::Linear).SetLoops(-1, row.type);
        RunFrames(10, 0.1);
        ExpectNear(t.Position(), row.afterTenFrames);
    }
}

TEST_F(PathTest, RelativePointsCountFromTheStartPosition) {
    Transform& hand = Hand();
    hand.SetPosition({10, 0, 0});
    Tweens::Path(hand, kL, 0.7f).SetEase(Ease::Linear).SetRelative();
    RunFrames(4, 0.1);
    // Four units along the path are (3, 1, 0), added to the start at (10, 0, 0).
    ExpectNear(hand.Position(), {13, 1, 0});
    RunFrames(3, 0.1);
    EXPECT_EQ(hand.Position(), (Vector3{13, 4, 0}));
}

TEST_F(PathTest, DegeneratePaths) {
    struct Row {
        const char* name;
        std::vector<Vector3> points;
        Vector3 afterOneFrame;
        Vector3 atTheEnd;
    };
    // Paths of length zero leave nothing to divide the distance by, yet must still end on their
    // point. In the last row the repeated point adds no length and so takes no time: 4 units in
    // 0.4 s make one unit per frame.
    const Row rows[] = {
        {"no points: nothing moves", {}, {9, 9, 9}, {9, 9, 9}},
        {"one point: placed on it", {{1, 2, 3}}, {1, 2, 3}, {1, 2, 3}},
        {"all points the same", {{1, 1, 1}, {1, 1, 1}}, {1, 1, 1}, {1, 1, 1}},
        {"a repeated point in the middle",
         {{0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {2, 2, 0}},
         {1, 0, 0},
         {2, 2, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine::Engine::ResetProcessState();
        Transform& t = Hand();
        t.SetPosition({9, 9, 9});
        Tweens::Path(t, row.points, 0.4f).SetEase(Ease::Linear);
        RunFrames(1, 0.1);
        ExpectNear(t.Position(), row.afterOneFrame);
        // Together with the first frame this makes 0.4 s, the full duration, so the position must
        // be exactly the last point.
        RunFrames(3, 0.1);
        EXPECT_EQ(t.Position(), row.atTheEnd);
    }
}

TEST_F(PathTest, AnEmptyPathIsLogged) {
    Transform& hand = Hand();
    Tweens::Path(hand, {}, 1.0f);
    EXPECT_EQ(engine::Log::Count(engine::LogType::Warning, "no points"), 1u);
}

TEST_F(PathTest, AnOvershootingEaseStopsAtTheEnds) {
    Transform& hand = Hand();
    // At 0.2 the curve is 0.04 * (2.70158 * 0.2 - 1.70158), about -0.046, which would put the hand
    // near x = -0.33 if the distance were not held at the start of the path.
    Tweens::Path(hand, kL, 1.0f).SetEase(Ease::InBack);  // goes below 0 early on
    RunFrames(1, 0.2);
    EXPECT_EQ(hand.Position(), (Vector3{0, 0, 0}));
}

}  // namespace
