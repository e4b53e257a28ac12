/*
 * Fixes the conventions of the engine's math types: rotation order and direction, the range of
 * returned angles, and how scalar helpers treat limits, ties and bad input. Rotations are checked
 * by their effect on known axes or by their Euler angles, within a tolerance.
 */
#include <gtest/gtest.h>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace {

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(MathTest, EulerAppliesZThenXThenY) {
    // 90 about z takes x to y; then 90 about x takes y to z; then 90 about y takes z to x.
    ExpectNear(Quaternion::Euler(90, 90, 90) * Vector3::Right(), Vector3::Right());
    // Fixes the signs: a positive turn about y takes forward to the right, and a positive turn
    // about x takes forward down.
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right());
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::Forward(), Vector3::Down());
}

TEST(MathTest, EulerAnglesRoundTripIntoZeroTo360) {
    struct Case {
        Vector3 in, out;
    };
    for (Case c : {Case{{10, 20, 30}, {10, 20, 30}}, Case{{-10, -20, -30}, {350, 340, 330}},
                   Case{{0, 370, 0}, {0, 10, 0}}, Case{{45, 0, 0}, {45, 0, 0}}, Case{{0, 0, 0}, {0, 0, 0}}}) {
        Vector3 e = Quaternion::Euler(c.in).EulerAngles();
        ExpectNear(e, c.out, 2e-3f);
        // Guards the ends of the range: a tiny negative result for zero, or a full 360, would pass
        // the tolerance check but break these.
        EXPECT_GE(e.x, 0.0f);
        EXPECT_LT(e.y, 360.0f);
    }
}

TEST(MathTest, LookRotationPointsForwardAtTheTarget) {
    Vector3 dir = Vector3{1, 0, 1}.Normalized();
    ExpectNear(Quaternion::LookRotation(dir) * Vector3::Forward(), dir);
    ExpectNear(Quaternion::LookRotation(Vector3::Back()).EulerAngles(), {0, 180, 0});
}

TEST(MathTest, ScalarHelpers) {
    EXPECT_FLOAT_EQ(Mathf::Clamp01(1.5f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 0.25f), 2.5f);
    // The fraction is limited to 1, so 2.0 gives the end value 10 and not 20.
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 2.0f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
    // Equal ends would mean dividing by zero; the result is 0 instead.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 2, 3), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
    // A full step would reach 12, so it stops at the target.
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10.0f);
    // Ties go to the even neighbour: 2.5 gives 2, while 3.5 gives 4.
    EXPECT_FLOAT_EQ(Mathf::Round(2.5f), 2.0f);
    EXPECT_FLOAT_EQ(Mathf::Round(3.5f), 4.0f);
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    // Conversions saturate instead of overflowing.
    EXPECT_EQ(Mathf::RoundToInt(3e9f), 2147483647);
    // The lowest int is written as a subtraction because 2147483648 itself does not fit an int.
    EXPECT_EQ(Mathf::FloorToInt(-3e9f), -2147483647 - 1);
    EXPECT_EQ(Mathf::FloorToInt(std::nanf("")), 0);
}

TEST(MathTest, SlerpHalfway) {
    Quaternion a = Quaternion::Identity(), b = Quaternion::Euler(0, 90, 0);
    ExpectNear(Quaternion::Slerp(a, b, 0.5f).EulerAngles(), {0, 45, 0});
    EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-3f);
}

}  // namespace
