#pragma once

#include "engine/graphics/Projector.h"

namespace Engine {
class PropertySheet;
}

namespace SrpEngine {

class PipelineContext;

/// The camera's reflection probes for draws that do not go through the renderer list: the first two enabled probes
/// with a texture whose boxes the camera sees, in slots 0 and 1.
struct ReflectionProbeUtility {
    static void SampleReflectionProbe(const PipelineContext& context, Engine::PropertySheet& block);
    /// One probe into slot 0 or 1; any other slot writes nothing. The box minimum's w carries the weight in slot 0.
    static void UpdateReflectionProbeMaterialProperty(Engine::PropertySheet& block,
                                                      const Engine::ReflectionProbe& probe, int effectiveProbeIndex,
                                                      float weight);
};

}  // namespace SrpEngine
