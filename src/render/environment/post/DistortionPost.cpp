/*
 * Draws nothing itself: IsOpening fetches the active distortion component, and Execute copies its
 * values into the shared uber data for the composite.
 */
#include "render/environment/post/DistortionPost.h"

namespace SrpEngine {

bool DistortionPost::IsOpening(PipelineContext& /*context*/) {
    distortion = PostStack().GetComponent<Distortion>();
    return distortion && distortion->IsActive();
}

void DistortionPost::Execute(ProcessStep processStep, PipelineContext& /*context*/) {
    if (processStep != ProcessStep::CamerRender || !distortion) {
        return;
    }
    uberData.distortionIsActed = true;
    uberData.distortionMode = distortion->mode.Value();
    // Strength, total factor and waveWith travel as x, y and z; w is unused filler.
    uberData.distortionParams = Engine::Vector4(distortion->waveStrength.Value(), distortion->totalFactor.Value(),
                                                distortion->waveWith.Value(), 0.0f);
}

}  // namespace SrpEngine
