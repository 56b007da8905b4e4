/*
 * Searches for the tightest enclosing circle by brute force. Circles on point pairs come first,
 * then those through triples, and both pass one filter that keeps a circle only when it is smaller
 * than the best so far and holds all points.
 */
#include "render/core/passes/EnclocingCircle.h"

#include <limits>
#include <optional>

namespace Game {
namespace {

// Heights count too: the distance uses all three axes.
bool isValidCircle(const EnclocingCircle::Circle& circle, std::span<const Engine::Vector3> points) {
    for (const Engine::Vector3& point : points) {
        if (glm::distance(point, circle.center) > circle.radius) {
            return false;
        }
    }
    return true;
}

EnclocingCircle::Circle CircleOfTwo(const Engine::Vector3& a, const Engine::Vector3& b) {
    return {(a + b) * 0.5f, glm::distance(a, b) * 0.5f};
}

// Solves for the centre relative to p1. Ground points (0,0), (4,0) and (0,2) give d = 16 and the
// centre (2,1). A zero d means that the points are collinear on the ground or coincide, so no
// circle exists.
std::optional<EnclocingCircle::Circle> CircleOfThree(const Engine::Vector3& p1, const Engine::Vector3& p2,
                                                     const Engine::Vector3& p3) {
    const Engine::Vector2 b{p2.x - p1.x, p2.z - p1.z};
    const Engine::Vector2 c{p3.x - p1.x, p3.z - p1.z};
    const float lengthB = glm::dot(b, b);
    const float lengthC = glm::dot(c, c);
    const float d = 2.0f * (b.x * c.y - b.y * c.x);
    if (d == 0.0f) {
        return std::nullopt;
    }
    const Engine::Vector3 center{p1.x + (c.y * lengthB - b.y * lengthC) / d, p1.y,
                                 p1.z + (b.x * lengthC - c.x * lengthB) / d};
    return EnclocingCircle::Circle(center, glm::distance(center, p1));
}

}  // namespace

EnclocingCircle::Circle EnclocingCircle::GetEnclosingCircle(std::span<const Engine::Vector3> points) {
    Circle best(Engine::Vector3(0.0f), std::numeric_limits<float>::max());
    const size_t count = points.size();
    const auto consider = [&](const Circle& circle) {
        // The cheap radius test comes first and spares most scans over the points.
        if (circle.radius < best.radius && isValidCircle(circle, points)) {
            best = circle;
        }
    };
    for (size_t i = 0; i < count; ++i) {
        for (size_t k = i + 1; k < count; ++k) {
            consider(CircleOfTwo(points[i], points[k]));
        }
    }
    for (size_t j = 0; j < count; ++j) {
        for (size_t k = j + 1; k < count; ++k) {
            for (size_t l = k + 1; l < count; ++l) {
                if (const auto circle = CircleOfThree(points[j], points[k], points[l])) {
                    consider(*circle);
                }
            }
        }
    }
    return best;
}

}  // namespace Game
