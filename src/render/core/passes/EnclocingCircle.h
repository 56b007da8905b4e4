#pragma once

#include <span>

#include "engine/base/Math.h"

namespace Game {

/// The smallest circle in the ground plane (x and z) around a set of points, found by trying every circle through
/// two or three of them. The work grows with the fourth power of the number of points: for small sets.
struct EnclocingCircle {
    struct Circle {
        /// Every circle carries a margin of 0.1 over the radius that it is made with.
        Circle(const Engine::Vector3& center, float radius) : center(center), radius(radius + 0.1f) {}

        Engine::Vector3 center;
        float radius;
    };

    /// Without points, or with one, the circle of the largest finite radius.
    static Circle GetEnclosingCircle(std::span<const Engine::Vector3> points);
};

}  // namespace Game
