#pragma once

#include "render/environment/post/PostProcessing.h"

namespace SrpEngine {

/// Property ids of the depth-of-field shader and the names of its temporary targets.
struct DepthOfFieldConstantBuffer {
    static void Fill();

    static int blurTexture;
    static int colorTexture;
    static int cocParams;
    static int newCoCParams;
    static int fullCoCTexture;
    static int halfCoCTexture;
    static int pingTexture;
    static int pongTexture;
    static int offsets;
    static int depthProjectionParams;
};

/// Blurs the picture in place by a circle of confusion taken from the depth map with transparent objects: either a
/// range between a start and an end distance (Gaussian) or a lens of a focal length, an aperture and a focus
/// distance with a bokeh kernel of a chosen size (Kernels). The blurring runs at half size.
class DepthOfFieldPost final : public IPost, public IExecute {
public:
    DepthOfFieldPost();

    bool IsOpening(PipelineContext& context) override;
    AttributeFlag GetAttributeFlag(PipelineContext& /*context*/) override {
        return AttributeFlag::IncludeTransparentDepthMap;
    }
    void Execute(ProcessStep processStep, PipelineContext& context) override;

    /// The largest blur radius of the Gaussian mode for a target this wide, from the setting of 0.5 to 1.5.
    static float GaussianMaxRadius(int width, float setting);
    /// "_NewCoCParams" of the kernel mode for a target of width x height: the focus distance, the lens's
    /// coefficient, the largest circle of confusion (a share of the height) and the height over the width.
    static Engine::Vector4 KernelCoCParams(const DepthOfField& settings, int width, int height);

private:
    void RenderGaussian(PipelineContext& context, Engine::CommandBuffer& cmd,
                        const Engine::Ref<Engine::Material>& material, int width, int height);
    void RenderKernels(PipelineContext& context, Engine::CommandBuffer& cmd,
                       const Engine::Ref<Engine::Material>& material, int width, int height);

    Engine::Ref<DepthOfField> depthOfField;
    bool supportR16 = false;  ///< Single-channel 16-bit circles of confusion; else 8-bit.
};

}  // namespace SrpEngine
