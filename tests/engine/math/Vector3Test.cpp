/*
 * Checks direction blending and signed angles on vectors, then the seeded random directions and
 * rotations, then the text form of new identifiers. The vector tests compare against tables worked
 * out by hand, within a small tolerance. The random test needs the engine fixture and sets the
 * seed itself before each sequence it compares.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Guid.h"
#include "engine/core/Random.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "tests/support/EngineFixture.h"

namespace {
using engine::Vector3;

// Compares axis by axis, so a failure names the component that is off.
void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(Vector3Test, SlerpTurnsTheDirectionAndBlendsTheLength) {
    struct Case {
        const char* name;
        Vector3 a, b;
        float t;
        Vector3 expected;
    };
    const float h = std::sqrt(0.5f);
    // Direction and length are blended separately. From length 2 to 4 halfway gives length 3 at 45
    // degrees, so 3h on both axes. In the last row the vectors are 45 degrees apart: a tenth is
    // 4.5 degrees, or 0.0785398 radians, and the length goes a tenth of the way from 10 to 14.14,
    // to about 10.41.
    const std::vector<Case> cases = {
        {"a quarter turn halfway", {1, 0, 0}, {0, 0, 1}, 0.5f, {h, 0, h}},
        {"the length goes from 2 to 4 on the way", {2, 0, 0}, {0, 4, 0}, 0.5f, {3 * h, 3 * h, 0}},
        {"the start", {1, 0, 0}, {0, 1, 0}, 0.0f, {1, 0, 0}},
        {"the end", {1, 0, 0}, {0, 1, 0}, 1.0f, {0, 1, 0}},
        {"t is clamped", {1, 0, 0}, {0, 1, 0}, 2.0f, {0, 1, 0}},
        {"the same direction: only the length changes", {0, 0, 2}, {0, 0, 6}, 0.25f, {0, 0, 3}},
        {"a zero vector: the straight blend", {0, 0, 0}, {0, 2, 0}, 0.5f, {0, 1, 0}},
        {"nudging a point a tenth of the way towards another",
         {10, 0, 0},
         {10, 0, 10},
         0.1f,
         {10.0f * std::cos(0.0785398f) * (1.0f + 0.1f * (std::sqrt(2.0f) - 1.0f)), 0,
          10.0f * std::sin(0.0785398f) * (1.0f + 0.1f * (std::sqrt(2.0f) - 1.0f))}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNear(Vector3::Slerp(c.a, c.b, c.t), c.expected);
    }
    // Opposite directions still turn (about some axis across them), keeping the length.
    Vector3 half = Vector3::Slerp({0, 0, 3}, {0, 0, -3}, 0.5f);
    // The turning axis is left open, so the test checks just what holds for any of them: the
    // length, and no part left along z.
    EXPECT_NEAR(half.Magnitude(), 3.0f, 1e-4f);
    EXPECT_NEAR(half.z, 0.0f, 1e-4f);
    // With t at 2 the quarter turn becomes a half turn, which ends at minus x.
    EXPECT_NEAR(Vector3::SlerpUnclamped({1, 0, 0}, {0, 1, 0}, 2.0f).x, -1.0f, 1e-4f);
}

TEST(Vector3Test, SignedAngleTakesItsSignFromTheAxis) {
    struct Case {
        Vector3 from, to, axis;
        float degrees;
    };
    const std::vector<Case> cases = {
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, 90.0f},    // forward to right, about up: clockwise seen from above
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}, -90.0f},  // forward to left
        {{0, 0, 1}, {1, 0, 0}, {0, -1, 0}, -90.0f},  // the axis flipped
        {{0, 0, 1}, {0, 0, 1}, {0, 1, 0}, 0.0f},
        {{0, 0, 1}, {0, 0, -1}, {0, 1, 0}, 180.0f},  // no turn direction: counts as positive
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, c.axis), c.degrees, 1e-3f);
}

class RandomTest : public testsupport::EngineTest {};

TEST_F(RandomTest, UnitVectorsAndRotationsComeFromTheSeededSource) {
    // Puts seven floats per round into one list, direction first and rotation after it, so
    // comparing two lists covers both generators and the order in which they use up the source.
    auto draw = [] {
        std::vector<float> values;
        for (int i = 0; i < 50; ++i) {
            Vector3 v = engine::Random::OnUnitSphere();
            engine::Quaternion q = engine::Random::RotationUniform();
            EXPECT_NEAR(v.Magnitude(), 1.0f, 1e-5f);
            EXPECT_NEAR(std::sqrt(engine::Quaternion::Dot(q, q)), 1.0f, 1e-5f);
            values.insert(values.end(), {v.x, v.y, v.z, q.x, q.y, q.z, q.w});
        }
        return values;
    };
    engine::Random::InitState(7);
    std::vector<float> first = draw();
    engine::Random::InitState(7);
    // Compared exactly, not within a tolerance: the same seed must give the same bits.
    EXPECT_EQ(draw(), first);

    // Spread over the whole sphere: every octant gets some of a few hundred draws.
    std::set<int> octants;
    for (int i = 0; i < 400; ++i) {
        Vector3 v = engine::Random::OnUnitSphere();
        // Each sign becomes one bit, as the shifts bind tighter than the ors: (+, -, +) gives 1 |
        // 0 | 4 = 5, so the eight octants map to 0 to 7.
        octants.insert((v.x > 0) | (v.y > 0) << 1 | (v.z > 0) << 2);
    }
    EXPECT_EQ(octants.size(), 8u);
}

TEST(GuidTest, NewGuidsAreVersionFourTextsThatDoNotRepeat) {
    EXPECT_EQ(engine::Guid::Empty().ToString(), "00000000-0000-0000-0000-000000000000");
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        std::string text = engine::Guid::NewGuid().ToString();
        // Stops the test here on a wrong length, since the fixed positions below would otherwise
        // read past the end.
        ASSERT_EQ(text.size(), 36u);
        for (std::size_t k : {8u, 13u, 18u, 23u}) EXPECT_EQ(text[k], '-');
        // The third group starts with the version digit and the fourth with the variant, whose top
        // two bits are 10, hence 8, 9, a or b.
        EXPECT_EQ(text[14], '4');
        EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos);
        EXPECT_EQ(text.find_first_not_of("0123456789abcdef-"), std::string::npos);
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 200u);
}

}  // namespace
