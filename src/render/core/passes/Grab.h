#pragma once

#include "engine/graphics/CommandBuffer.h"
#include "render/core/pipeline/PipelineTypes.h"
#include "render/core/targets/RenderTarget.h"
#include "render/core/targets/RtDimensionSize.h"

namespace SrpEngine {

/// Copies what the camera has drawn so far into "_GrabTexture" (at a share of the camera's size and in a chosen
/// format) or into a target of its user's, for later draws to sample. Registered by its user for a camera kind and
/// a pass event.
class Grab final : public IFeature {
public:
    Grab();

    void SetOverrideDestRt(const Engine::RenderTargetIdentifier& target) { overrideDestRt = target; }
    void SetRtDimensionSize(RtDimensionSize size) { rtDimensionSize = size; }
    /// 0, not a name of the enumeration, is the plain 8-bit RGBA format.
    void SetColorRtFormat(ColorRtForamt format) { colorRtForamt = format; }

    void Execute(PassEvent passEvent, PipelineContext& context) override;
    void Execute(ProcessStep /*processStep*/, PipelineContext& /*context*/) override {}
    /// Without its own destination it writes the shared texture, so one grab per pass event is enough.
    AttributeFlag GetAttributeFlag(PipelineContext& context) override;

private:
    RenderTargetHandle rtHandle;
    Engine::RenderTargetIdentifier overrideDestRt = RenderTarget::None();
    RtDimensionSize rtDimensionSize = RtDimensionSize::Full;
    ColorRtForamt colorRtForamt = ColorRtForamt{0};
};

/// Blurs the camera's active colour target with two passes of the pipeline's blur material, a vertical step then a
/// horizontal one of the same length on screen, in place or into a target of its user's.
class Blur final : public IFeature {
public:
    Blur();

    void SetOverrideDestRt(const Engine::RenderTargetIdentifier& target) { overrideDestRt = target; }

    void Execute(PassEvent passEvent, PipelineContext& context) override;
    void Execute(ProcessStep /*processStep*/, PipelineContext& /*context*/) override {}
    AttributeFlag GetAttributeFlag(PipelineContext& context) override;

    float blurFactor = 3.0f;  ///< The step, in 1/512 of the screen.

private:
    RenderTargetHandle rtHandle;
    int offsetsID;
    Engine::RenderTargetIdentifier overrideDestRt = RenderTarget::None();
};

}  // namespace SrpEngine
