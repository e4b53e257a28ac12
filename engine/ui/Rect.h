#pragma once

#include "engine/math/Vector2.h"

namespace engine {

// An axis-aligned rectangle: its lower-left corner and its size. Containment includes the lower and left
// edges and excludes the upper and right ones, so that two touching rectangles never both hold a point.
struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_)
        : x(x_), y(y_), width(width_), height(height_) {}

    constexpr float XMin() const { return width < 0 ? x + width : x; }
    constexpr float XMax() const { return width < 0 ? x : x + width; }
    constexpr float YMin() const { return height < 0 ? y + height : y; }
    constexpr float YMax() const { return height < 0 ? y : y + height; }
    constexpr Vector2 Min() const { return {XMin(), YMin()}; }
    constexpr Vector2 Max() const { return {XMax(), YMax()}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr bool Contains(Vector2 p) const {
        return p.x >= XMin() && p.x < XMax() && p.y >= YMin() && p.y < YMax();
    }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
