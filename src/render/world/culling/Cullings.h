#pragma once

#include "render/core/pipeline/PipelineSteps.h"
#include "render/world/culling/HizGenerator.h"

namespace SrpEngine::Culling {

/// The culling step of the frame road: owns the Hi-Z generator, asks for the depth map that it needs, builds the
/// pyramid after the transparent stage and releases it when the pipeline goes. A service.
class Cullings final : public ICullingStep {
public:
    static Cullings& Instance();

    void Execute(ProcessStep processStep, PipelineContext& pipelineContext) override;
    AttributeFlag GetAttributeFlag(PipelineContext& context) override { return hizGenerator.GetAttributeFlag(context); }
    void TryGenHizMipmap(PipelineContext& context) override { hizGenerator.TryGenHizMipmap(context); }
    void TryGenerateHizMap(PipelineContext& context) { TryGenHizMipmap(context); }

    HizGenerator hizGenerator;
};

}  // namespace SrpEngine::Culling
