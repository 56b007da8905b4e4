/*
 * Fits a sphere by recursion over a private copy of the points, because the search reorders them.
 * Each level refits from its support points, scans its range and, on finding a point outside,
 * makes it a support point and redoes the points before it. The fitted sphere lives in _center and
 * _radius, which all levels share.
 */
#include "render/core/passes/EnclocingSphere.h"

namespace SrpEngine {

EnclocingSphere::Sphere EnclocingSphere::GetEnclosingSphere(std::span<const Engine::Vector3> points) {
    std::vector<Engine::Vector3> working(points.begin(), points.end());
    CalculateWelzl(working, static_cast<int>(working.size()), 0, 0);
    sphere = {_center, _radius};
    return sphere;
}

// Support points are fixed on the surface; the `length` points from `index` on are still to be
// checked. Four support points determine a sphere, so that case returns and bounds the depth.
// Without points the result is a zero sphere at the origin.
void EnclocingSphere::CalculateWelzl(std::vector<Engine::Vector3>& points, int length, int supportCount, int index) {
    // The support points are the ones just before `index`, most recently found first.
    switch (supportCount) {
        case 0:
            SetSphere(Engine::Vector3(0.0f), 0.0f);
            break;
        case 1:
            // The radius is a tiny negative number, but the scan squares it, so an exact duplicate
            // still counts as inside and does not become a second support point.
            SetSphere(points[index - 1], 1.0f - RadiusEpsilon);
            break;
        case 2:
            SetSphere(points[index - 1], points[index - 2]);
            break;
        case 3:
            SetSphere(points[index - 1], points[index - 2], points[index - 3]);
            break;
        default:
            SetSphere(points[index - 1], points[index - 2], points[index - 3], points[index - 4]);
            return;
    }
    for (int i = 0; i < length; ++i) {
        const Engine::Vector3 offset = points[index + i] - _center;
        if (glm::dot(offset, offset) - _radius * _radius <= RadiusEpsilon - 1.0f) {
            continue;
        }
        // Moves the outside point to the front and keeps the order of the rest: A, B, C with C
        // outside becomes C, A, B. The recursion then checks A and B with C as support.
        for (int j = i; j > 0; --j) {
            std::swap(points[index + j], points[index + j - 1]);
        }
        CalculateWelzl(points, i, supportCount + 1, index + 1);
    }
}

void EnclocingSphere::SetSphere(const Engine::Vector3& center, float radius) {
    _center = center;
    _radius = radius;
}

// The two points span the diameter; the slack is added here, not multiplied.
void EnclocingSphere::SetSphere(const Engine::Vector3& o, const Engine::Vector3& a) {
    SetSphere((o + a) * 0.5f, glm::length(a - o) * 0.5f + (RadiusEpsilon - 1.0f));
}

// Finds the circumcentre as an offset from o. For o at the origin, a = (4,0,0) and b = (0,2,0),
// the denominator is 128 and the offset (2,1,0).
void EnclocingSphere::SetSphere(const Engine::Vector3& o, const Engine::Vector3& a, const Engine::Vector3& b) {
    const Engine::Vector3 toA = a - o;
    const Engine::Vector3 toB = b - o;
    const Engine::Vector3 normal = glm::cross(toA, toB);
    const float denominator = 2.0f * glm::dot(normal, normal);
    if (denominator == 0.0f) {
        // Collinear: no circle passes through them.
        SetSphere(Engine::Vector3(0.0f), 0.0f);
        return;
    }
    const Engine::Vector3 offset =
        (glm::dot(toB, toB) * glm::cross(normal, toA) + glm::dot(toA, toA) * glm::cross(toB, normal)) / denominator;
    SetSphere(o + offset, glm::length(offset) * RadiusEpsilon);
}

void EnclocingSphere::SetSphere(const Engine::Vector3& o, const Engine::Vector3& a, const Engine::Vector3& b,
                                const Engine::Vector3& c) {
    const Engine::Vector3 toA = a - o;
    const Engine::Vector3 toB = b - o;
    const Engine::Vector3 toC = c - o;
    const float denominator = 2.0f * glm::dot(toA, glm::cross(toB, toC));
    if (denominator == 0.0f) {
        // Coplanar: no single sphere passes through them.
        SetSphere(Engine::Vector3(0.0f), 0.0f);
        return;
    }
    const Engine::Vector3 offset =
        (glm::dot(toC, toC) * glm::cross(toA, toB) + glm::dot(toB, toB) * glm::cross(toC, toA) +
         glm::dot(toA, toA) * glm::cross(toB, toC)) /
        denominator;
    SetSphere(o + offset, glm::length(offset) * RadiusEpsilon);
}

}  // namespace SrpEngine
