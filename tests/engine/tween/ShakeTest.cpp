/*
 * Checks shakes of scale and position by measuring how far the transform is from its rest value
 * after each frame. A seeded run is compared with whole other runs, a run without randomness is
 * checked offset by offset, and the rest are held to bounds. Each test also asks for the exact
 * start value back at the end. Where one test makes several runs, the engine is reset in between,
 * so that one run does not carry over into the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

namespace {
using engine::Transform;
using engine::Tween;
using engine::Tweens;
using engine::Vector3;

class ShakeTest : public testsupport::EngineTest {
  protected:
    Transform& Made(const char* name) { return engine::SceneObject::Create(name).GetTransform(); }

    // The local scale after each frame of a shake made under `seed`.
    std::vector<Vector3> ScaleShake(std::uint32_t seed) {
        // Seeded before the shake is made, so that any draw it makes, at once or while playing,
        // comes from this seed.
        engine::Random::InitState(seed);
        Transform& t = Made("drink");
        Tweens::ShakeScale(t, 1.8f, Vector3{0.0f, 0.1f, 0.0f}, 10, 90.0f, false);
        std::vector<Vector3> seen;
        // 40 frames of 0.05 s make 2.0 s, four frames more than the 1.8 s shake.
        for (int f = 0; f < 40; ++f) {
            RunFrames(1, 0.05);
            seen.push_back(t.LocalScale());
        }
        return seen;
    }
};

TEST_F(ShakeTest, AFixedSeedShakesTheSameWayAndOnlyAlongTheStrengthsAxes) {
    const std::vector<Vector3> first = ScaleShake(7);
    engine::Engine::ResetProcessState();
    const std::vector<Vector3> again = ScaleShake(7);
    engine::Engine::ResetProcessState();
    const std::vector<Vector3> other = ScaleShake(8);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);

    bool moved = false;
    // Covers indices 0 to 35, the last being 36 * 0.05 = 1.8 s. Adding 4 on the left avoids
    // subtracting from an unsigned size.
    for (std::size_t f = 0; f + 4 < first.size(); ++f) {  // 1.8 s: the last frames are past the end
        SCOPED_TRACE("frame " + std::to_string(f + 1));
        EXPECT_EQ(first[f].x, 1.0f);  // no strength on x and z: untouched
        EXPECT_EQ(first[f].z, 1.0f);
        EXPECT_LE(std::abs(first[f].y - 1.0f), 0.1f + 1e-6f);
        moved = moved || std::abs(first[f].y - 1.0f) > 0.01f;
    }
    // The bounds above would also hold for a shake that never moved.
    EXPECT_TRUE(moved);
    EXPECT_EQ(first.back(), (Vector3{1, 1, 1}));  // ends on its start exactly
}

TEST_F(ShakeTest, OffsetsTurnBackEachTimeAndFadeEvenly) {
    // With no randomness each offset points straight back the way the last came; the frames land on the
    // offsets, which sit at equal steps between the start and the end (shakes + 1 segments).
    struct Row {
        const char* name;
        int vibrato;
        float duration;
        bool fadeOut;
        // The expected number of offsets: vibrato times duration, rounded, and at least 1.
        int shakes;
    };
    const Row rows[] = {
        {"10 a second for 1 s, fading", 10, 1.0f, true, 10},
        {"10 a second for 1 s, even", 10, 1.0f, false, 10},
        {"4 a second for 0.5 s rounds to 2", 4, 0.5f, true, 2},
        {"a vibrato under 1 still shakes once", 0, 1.0f, false, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine::Engine::ResetProcessState();
        Transform& t = Made("o");
        t.SetLocalPosition({5, 5, 5});
        Tween shake = Tweens::ShakePosition(t, row.duration, 2.0f, row.vibrato, 0.0f, row.fadeOut);
        // For 10 shakes in 1 s this is 1/11 s per frame: ten frames land on offsets and the
        // eleventh on the end.
        const double step = row.duration / (row.shakes + 1.0);
        Vector3 last;
        for (int k = 1; k <= row.shakes; ++k) {
            RunFrames(1, step);
            SCOPED_TRACE("offset " + std::to_string(k));
            Vector3 offset = t.LocalPosition() - Vector3{5, 5, 5};
            // With 2 shakes the fade gives 2/2 and then 1/2, so lengths of 2 and 1. The cast keeps
            // the division from being done in whole numbers.
            const float amplitude = row.fadeOut ? static_cast<float>(row.shakes - k + 1) / row.shakes : 1.0f;
            // A unit direction times strength 2 on every axis, scaled by the fade.
            EXPECT_NEAR(offset.Magnitude(), 2.0f * amplitude, 1e-3f);
            if (k > 1) {
                EXPECT_NEAR(Vector3::Angle(offset, last), 180.0f, 0.1f);
            }
            last = offset;
        }
        RunFrames(1, step);
        EXPECT_EQ(t.LocalPosition(), (Vector3{5, 5, 5}));
        EXPECT_FALSE(shake.IsActive());
    }
}

TEST_F(ShakeTest, ShakePositionMovesTheLocalPositionUnderAMovingParent) {
    Transform& parent = Made("parent");
    Transform& child = Made("child");
    child.SetParent(&parent);
    child.SetLocalPosition({1, 0, 0});
    Tweens::ShakePosition(child, 0.5f, Vector3{0.3f, 0.3f, 0.3f});
    for (int f = 0; f < 5; ++f) {
        // The parent moves before each frame and ends at 40, so the child ends at 41 in the world.
        // A shake that wrote world positions would show the parent's travel as an offset.
        parent.SetPosition({10.0f * f, 0, 0});
        RunFrames(1, 0.1);
        Vector3 off = child.LocalPosition() - Vector3{1, 0, 0};
        EXPECT_LE(std::abs(off.x), 0.3f + 1e-6f);
        EXPECT_LE(std::abs(off.y), 0.3f + 1e-6f);
        EXPECT_LE(std::abs(off.z), 0.3f + 1e-6f);
    }
    EXPECT_EQ(child.LocalPosition(), (Vector3{1, 0, 0}));
    EXPECT_EQ(child.Position(), (Vector3{41, 0, 0}));
}

TEST_F(ShakeTest, OutOfRangeSettingsStayBoundedAndEndOnTheStart) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Row {
        const char* name;
        float duration;
        int vibrato;
        float randomness;
    };
    // The row with the huge vibrato asks for about 2.1e9 * 1e9 = 2.1e18 shakes.
    const Row rows[] = {
        {"randomness beyond 180", 1.0f, 10, 1000.0f},
        {"negative randomness", 1.0f, 10, -5.0f},
        {"NaN randomness", 1.0f, 10, nan},
        {"negative vibrato", 1.0f, -3, 90.0f},
        {"vibrato too large to count", 1e9f, std::numeric_limits<int>::max(), 90.0f},
        {"negative duration", -1.0f, 10, 90.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine::Engine::ResetProcessState();
        Transform& t = Made("o");
        Tween shake = Tweens::ShakeScale(t, row.duration, 0.5f, row.vibrato, row.randomness);
        RunFrames(1, 0.1);
        Vector3 s = t.LocalScale();
        EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(s.z));
        // Up to 0.5 on each of three axes gives a length of at most 0.5 * sqrt(3), about 0.87.
        EXPECT_LE((s - Vector3::One()).Magnitude(), 0.5f * std::sqrt(3.0f) + 1e-5f);
        shake.Complete();
        EXPECT_EQ(t.LocalScale(), Vector3::One());
    }
}

}  // namespace
