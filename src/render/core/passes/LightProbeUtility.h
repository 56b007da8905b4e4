#pragma once

#include <span>

#include "engine/base/Math.h"

namespace Engine {
class PropertySheet;
}

namespace SrpEngine {

/// Light-probe lighting for draws that do not go through the renderer list (terrain, grass, clusters, instances):
/// the scene's light probes blended at a point, or its ambient probe when it has none, in the packing that the lit
/// shaders read from "_AmbientProbe".
struct LightProbeUtility {
    static void SampleLightProbe(const Engine::Vector3& position, Engine::PropertySheet& block);
    /// For instanced draws: seven vectors per point, in the points' order, as "_InstanceProbes"; and the first
    /// point's as "_AmbientProbe".
    static void SampleLightProbe(std::span<const Engine::Vector3> positions, Engine::PropertySheet& block);
};

}  // namespace SrpEngine
