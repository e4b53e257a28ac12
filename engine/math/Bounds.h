#pragma once

#include <algorithm>

#include "engine/math/Vector3.h"

namespace engine {

// An axis-aligned box: its centre and half its size along each axis.
struct Bounds {
    Vector3 Center;
    Vector3 Extents;

    constexpr Bounds() = default;
    // From the centre and the full size.
    constexpr Bounds(Vector3 center, Vector3 size) : Center(center), Extents(size * 0.5f) {}

    constexpr Vector3 Size() const { return Extents * 2.0f; }
    constexpr Vector3 Min() const { return Center - Extents; }
    constexpr Vector3 Max() const { return Center + Extents; }
    // Edges included.
    constexpr bool Contains(Vector3 p) const {
        const Vector3 lo = Min(), hi = Max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    constexpr bool Intersects(const Bounds& o) const {
        const Vector3 a = Min(), b = Max(), c = o.Min(), d = o.Max();
        return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
    }
    // Grows to take in the point.
    void Encapsulate(Vector3 p) {
        const Vector3 lo = Min(), hi = Max();
        const Vector3 nlo{std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        const Vector3 nhi{std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        Center = (nlo + nhi) * 0.5f;
        Extents = (nhi - nlo) * 0.5f;
    }
    constexpr bool operator==(const Bounds&) const = default;
};

}  // namespace engine
