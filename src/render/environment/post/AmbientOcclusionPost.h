#pragma once

#include "render/environment/post/PostProcessing.h"

namespace SrpEngine {

/// Property ids of the ambient-occlusion shader and the names of its targets.
struct AmbientOcclusionConstantBuffer {
    static void Fill();

    static int paramsId;   ///< "_ScreenSpaceOcclusionParams".
    static int rtHandle0;  ///< "_SSAO_SrcTexture", the copy of the picture.
    static int rtHandle1;  ///< "_SSAO_Tex1".
    static int rtHandle2;  ///< "_SSAO_Tex2".
    static int occlusionTexture;
    static int occlusionColor;
    static int depthProjectionParams;
};

/// Screen-space ambient occlusion: darkens creases and contact areas by how much of the hemisphere above each pixel
/// the depth map with transparent objects covers, blurred, tinted by a colour and composited into the picture in
/// place. All of it, the copy of the picture too, runs at a share of the camera's size.
class AmbientOcclusionPost final : public IPost, public IExecute {
public:
    AmbientOcclusionPost() { AmbientOcclusionConstantBuffer::Fill(); }

    bool IsOpening(PipelineContext& context) override;
    AttributeFlag GetAttributeFlag(PipelineContext& /*context*/) override {
        return AttributeFlag::IncludeTransparentDepthMap;
    }
    void Execute(ProcessStep processStep, PipelineContext& context) override;

private:
    Engine::Ref<AmbientOcclusion> m_Settings;
};

}  // namespace SrpEngine
