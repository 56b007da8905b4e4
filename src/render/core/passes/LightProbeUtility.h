#pragma once

#include <span>

#include "engine/base/Math.h"

namespace Engine {
class PropertySheet;
}

namespace SrpEngine {

/// Light-probe lighting for draws that do not go through the renderer list (terrain, grass, clusters, instances).
/// The scene's light is its ambient probe: there are no probe groups to interpolate between, so every point gets
/// the same coefficients, in the packing that the lit shaders read from "_AmbientProbe".
struct LightProbeUtility {
    static void SampleLightProbe(const Engine::Vector3& position, Engine::PropertySheet& block);
    /// For instanced draws: the coefficients that every one of the points gets.
    static void SampleLightProbe(std::span<const Engine::Vector3> positions, Engine::PropertySheet& block);
};

}  // namespace SrpEngine
