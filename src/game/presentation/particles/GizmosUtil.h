#pragma once

#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "game/presentation/particles/ShapEmitter.h"

namespace SrpEngine::Particle {

/// One straight line of a wire drawing, in world space.
struct GizmoLine {
    Engine::Vector3 from{0.0f};
    Engine::Vector3 to{0.0f};
    Engine::Color color{1, 1, 1, 1};
};

/// Wire drawings of emitter shapes for a scene view. Nothing in the running game draws them; a caller that shows them
/// hands in its list of lines.
class GizmosUtil {
public:
    /// Adds the lines of `shape` in the frame of position, rotation and scale. A circle is `segments` chords from angle
    /// 0 in the local x-z plane, closed back to its first point; fewer than one segment draws no circle.
    static void DrawParticleGizmos(ShapType shape, const Engine::Vector3& position, const Engine::Quaternion& rotation,
                                   const Engine::Vector3& scale, float angle, float radius, int segments,
                                   const Engine::Color& color, std::vector<GizmoLine>& lines);
};

}  // namespace SrpEngine::Particle
