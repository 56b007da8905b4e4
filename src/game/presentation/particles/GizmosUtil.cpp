/*
 * Turns an emitter shape into straight segments that are appended to the caller's list.
 * DrawParticleGizmos builds one matrix for the call and describes the shape in local space, and
 * WireFrame moves both ends of each segment through that matrix, so an uneven scale stretches
 * circles into ellipses. Lines already in the list stay, so several shapes can share one list.
 */
#include "game/presentation/particles/GizmosUtil.h"

#include <cmath>

namespace SrpEngine::Particle {
namespace {

/// Places local points in the drawing's frame and adds lines between them.
struct WireFrame {
    Engine::Matrix4x4 toWorld;
    Engine::Color color;
    std::vector<GizmoLine>& lines;

    void Line(const Engine::Vector3& from, const Engine::Vector3& to) const {
        lines.push_back({Engine::MultiplyPoint(toWorld, from), Engine::MultiplyPoint(toWorld, to), color});
    }

    /// `segments` chords over `sweep` degrees from angle 0; `point` maps an angle in radians to a local point. A full
    /// turn closes on its first point because the last chord ends at 360 degrees.
    template <class Point>
    void Arc(float sweep, int segments, Point point) const {
        if (segments < 1) {
            return;
        }
        const float step = sweep / static_cast<float>(segments) * Engine::kDegToRad;
        Engine::Vector3 previous = point(0.0f);
        for (int i = 1; i <= segments; ++i) {
            // The last chord of a full turn takes angle 0 itself, because the rounded 2 pi would
            // miss the first point by a little. A sweep of 180 with 4 segments simply ends its
            // chords at 45, 90, 135 and 180 degrees.
            const Engine::Vector3 next = point(i == segments && sweep == 360.0f ? 0.0f : step * static_cast<float>(i));
            Line(previous, next);
            previous = next;
        }
    }

    void CircleXZ(float radius, float height, int segments) const {
        Arc(360.0f, segments,
            [&](float a) { return Engine::Vector3(std::cos(a) * radius, height, std::sin(a) * radius); });
    }
};

}  // namespace

void GizmosUtil::DrawParticleGizmos(ShapType shape, const Engine::Vector3& position, const Engine::Quaternion& rotation,
                                    const Engine::Vector3& scale, float angle, float radius, int segments,
                                    const Engine::Color& color, std::vector<GizmoLine>& lines) {
    const WireFrame wire{Engine::MakeTRS(position, rotation, scale), color, lines};
    const auto yz = [&](float a) { return Engine::Vector3(0.0f, std::sin(a) * radius, std::cos(a) * radius); };
    const auto xy = [&](float a) { return Engine::Vector3(std::cos(a) * radius, std::sin(a) * radius, 0.0f); };
    switch (shape) {
        case ShapType::Sphere:
            wire.Arc(360.0f, segments, yz);
            wire.Arc(360.0f, segments, xy);
            wire.CircleXZ(radius, 0.0f, segments);
            return;
        case ShapType::HemiSphere:
            wire.CircleXZ(radius, 0.0f, segments);
            // From 0 to 180 degrees the sine is not negative, so with a positive radius both half
            // arcs stay on the +y side of the base circle.
            wire.Arc(180.0f, segments, yz);
            wire.Arc(180.0f, segments, xy);
            return;
        case ShapType::Cone: {
            const float top = (1.0f / std::cos(angle * Engine::kDegToRad) + 1.0f) * radius;
            wire.CircleXZ(radius, 0.0f, segments);
            wire.CircleXZ(top, 1.0f, segments);
            // Four straight sides join the two rims on the x and z axes. They do not depend on
            // segments, so they are drawn even when the circles are not.
            wire.Line({radius, 0.0f, 0.0f}, {top, 1.0f, 0.0f});
            wire.Line({-radius, 0.0f, 0.0f}, {-top, 1.0f, 0.0f});
            wire.Line({0.0f, 0.0f, radius}, {0.0f, 1.0f, top});
            wire.Line({0.0f, 0.0f, -radius}, {0.0f, 1.0f, -top});
            return;
        }
        case ShapType::Circle:
            wire.CircleXZ(radius, 0.0f, segments);
            return;
        case ShapType::Edge:
            // The edge is radius long in total, centred on the origin: a radius of 2 runs from -1
            // to 1.
            wire.Line({-radius / 2.0f, 0.0f, 0.0f}, {radius / 2.0f, 0.0f, 0.0f});
            return;
    }
}

}  // namespace SrpEngine::Particle
