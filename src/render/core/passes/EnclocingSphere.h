#pragma once

#include <span>
#include <vector>

#include "engine/base/Math.h"

namespace SrpEngine {

/// The smallest sphere around a set of points, by Welzl's algorithm in its move-to-front form. One object serves one
/// computation at a time; it keeps the result.
class EnclocingSphere {
public:
    struct Sphere {
        Engine::Vector3 center{0.0f};
        float radius = 0.0f;
    };

    /// The relative slack that every fitted sphere carries, so that its own support points count as inside.
    static constexpr float RadiusEpsilon = 1.00001f;

    Sphere GetEnclosingSphere(std::span<const Engine::Vector3> points);

    Sphere sphere;

private:
    void CalculateWelzl(std::vector<Engine::Vector3>& points, int length, int supportCount, int index);
    void SetSphere(const Engine::Vector3& center, float radius);
    void SetSphere(const Engine::Vector3& o, const Engine::Vector3& a);
    void SetSphere(const Engine::Vector3& o, const Engine::Vector3& a, const Engine::Vector3& b);
    void SetSphere(const Engine::Vector3& o, const Engine::Vector3& a, const Engine::Vector3& b,
                   const Engine::Vector3& c);

    float _radius = 0.0f;
    Engine::Vector3 _center{0.0f};
};

}  // namespace SrpEngine
