#pragma once

#include <cmath>

#include "engine/math/Vector2.h"

namespace engine {

// Left-handed, y up: x right, z forward.
struct Vector3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
    constexpr explicit operator Vector2() const { return {x, y}; }

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Down() { return {0, -1, 0}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Left() { return {-1, 0, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Back() { return {0, 0, -1}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vector3&) const = default;

    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 Normalized() const {
        float m = Magnitude();
        return m > 1e-5f ? *this / m : Zero();
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return a + (b - a) * t;
    }
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
        Vector3 d = target - current;
        float m = d.Magnitude();
        if (m <= maxDelta || m == 0.0f) return target;
        return current + d / m * maxDelta;
    }
    static Vector3 ClampMagnitude(Vector3 v, float max) {
        float m = v.Magnitude();
        return m > max ? v / m * max : v;
    }
    // Unsigned angle in degrees.
    static float Angle(Vector3 a, Vector3 b) {
        float d = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
        if (d < 1e-15f) return 0.0f;
        float c = Dot(a, b) / d;
        c = c < -1 ? -1 : (c > 1 ? 1 : c);
        return std::acos(c) * 57.29577951308232f;
    }
    // The angle in degrees from one vector to another, positive when turning about the axis by the
    // left-hand rule (a zero turn counts as positive).
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
        float a = Angle(from, to);
        return Dot(axis, Cross(from, to)) < 0.0f ? -a : a;
    }
    // Turns the direction of `a` towards that of `b` by the fraction t of the angle between them, with the
    // length going from one to the other in step; t is clamped to [0, 1].
    static Vector3 Slerp(Vector3 a, Vector3 b, float t) {
        return SlerpUnclamped(a, b, t < 0 ? 0 : (t > 1 ? 1 : t));
    }
    static Vector3 SlerpUnclamped(Vector3 a, Vector3 b, float t);
};

constexpr Vector3 operator*(float s, Vector3 v) {
    return v * s;
}

inline Vector3 Vector3::SlerpUnclamped(Vector3 a, Vector3 b, float t) {
    const float ma = a.Magnitude(), mb = b.Magnitude();
    // Without a direction on either side there is nothing to turn: the straight blend.
    if (ma < 1e-6f || mb < 1e-6f) return LerpUnclamped(a, b, t);
    const Vector3 da = a / ma, db = b / mb;
    const float length = ma + (mb - ma) * t;
    float c = Dot(da, db);
    c = c < -1 ? -1 : (c > 1 ? 1 : c);
    const float angle = std::acos(c);
    if (angle < 1e-4f) return LerpUnclamped(da, db, t).Normalized() * length;
    Vector3 axis = Cross(da, db);
    if (axis.SqrMagnitude() < 1e-10f) {
        // Opposite directions: any axis across them will do; take one that is not along them.
        axis = Cross(da, std::fabs(da.x) < 0.9f ? Vector3{1, 0, 0} : Vector3{0, 1, 0});
    }
    axis = axis.Normalized();
    // Rodrigues' rotation of da about the axis by t of the angle.
    const float turn = angle * t, cs = std::cos(turn), sn = std::sin(turn);
    const Vector3 dir = da * cs + Cross(axis, da) * sn + axis * (Dot(axis, da) * (1.0f - cs));
    return dir * length;
}

}  // namespace engine
