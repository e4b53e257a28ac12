/*
 * Draws numbers, points and rotations from one process-wide Mersenne Twister, so each draw moves
 * the sequence on for later callers. The float helpers build on Value, and Value on NextUInt.
 * InitState reseeds the generator, while a process reset rebuilds it with the default seed.
 */
#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/core/ProcessState.h"

namespace engine {
namespace {
constexpr std::uint32_t kDefaultSeed = 12345;
std::mt19937& Gen() {
    static ProcessLocal<std::mt19937> gen([] { return std::mt19937(kDefaultSeed); });
    return *gen;
}
}  // namespace

void Random::InitState(std::uint32_t seed) {
    Gen().seed(seed);
}
std::uint32_t Random::NextUInt() {
    return static_cast<std::uint32_t>(Gen()());
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Two draws give 64 bits, which keeps the bias of the modulo tiny. For Range(-2, 3) the span
    // is 5, so the largest draw, 4, gives 2.
    std::uint64_t draw = (static_cast<std::uint64_t>(NextUInt()) << 32 | NextUInt()) % span;
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(draw));
}

float Random::Value() {
    return static_cast<float>(NextUInt() / 4294967295.0);
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

Vector2 Random::InsideUnitCircle() {
    // Without the root, points would crowd the centre: a quarter of the area lies within half the
    // radius, and sqrt(0.25) is 0.5.
    float a = Value() * 6.2831853f, r = std::sqrt(Value());
    return {std::cos(a) * r, std::sin(a) * r};
}

Vector3 Random::InsideUnitSphere() {
    for (;;) {
        Vector3 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (v.SqrMagnitude() <= 1.0f) return v;
    }
}

Vector3 Random::OnUnitSphere() {
    // Even in height on a sphere is even in area (Archimedes), and the turn about the axis is free.
    const float z = Range(-1.0f, 1.0f);
    const float a = Value() * 6.2831853f;
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

Quaternion Random::RotationUniform() {
    const float u1 = Value(), u2 = Value() * 6.2831853f, u3 = Value() * 6.2831853f;
    const float s1 = std::sqrt(1.0f - u1), s2 = std::sqrt(u1);
    return Quaternion{s1 * std::sin(u2), s1 * std::cos(u2), s2 * std::sin(u3), s2 * std::cos(u3)}
        .Normalized();
}

}  // namespace engine
