#pragma once

#include <string>
#include <vector>

#include "engine/graphics/CommandBuffer.h"
#include "engine/graphics/RenderTexture.h"
#include "render/core/pipeline/PipelineSteps.h"
#include "render/core/targets/RenderTarget.h"

namespace SrpEngine {

/// The camera depth texture "_CameraDepthTexture": drawn by a depth-only pre-pass before the opaque stage, or copied
/// from the intermediate depth buffer after it. With compute and the GPU-driven switch the copy goes by a kernel into
/// a kept float texture, which the Hi-Z pyramid reads. On request it adds transparent depth into
/// "_CameraDepthTexture2".
class DepthMap final : public IDepthMapStep {
public:
    enum class DrawMode : int32_t { None = 0, PreDraw = 1, DelayBlit = 2 };

    DepthMap();
    ~DepthMap() override;
    DepthMap(const DepthMap&) = delete;
    DepthMap& operator=(const DepthMap&) = delete;

    /// The instance that the forward renderer made, or null.
    static DepthMap* Impl();

    /// This frame's depth map: the GPU depth map when the compute copy ran for it, else "_CameraDepthTexture".
    static Engine::RenderTargetIdentifier GetDepthmapIdentifier(const PipelineContext& context);

    void Execute(ProcessStep processStep, PipelineContext& context) override;
    AttributeFlag GetAttributeFlag(PipelineContext& context) override;
    void CalcDepthDrawMode(PipelineContext& context) override;
    void CopyDepthMap(PipelineContext& context) override;
    void DrawTransparentDepth(PipelineContext& context) override;

    void CopyDepthMapInGPU(PipelineContext& context, const Engine::RenderTargetIdentifier& source);
    void CopyDepthMapInCPU(PipelineContext& context, const Engine::RenderTargetIdentifier& source);

    DrawMode drawMode = DrawMode::DelayBlit;
    const Engine::Ref<Engine::RenderTexture>& GpuDepthMap() const { return gpuDepthMap; }

private:
    void PreDraw(PipelineContext& context);
    void ReleaseGpuDepthMap();

    std::vector<int> shaderTagIdList;  ///< "DepthOnly", interned.
    std::vector<int> transparentDepthShaderTagIdList;
    RenderTargetHandle rtHandle;
    RenderTargetHandle rtHandle2;
    int destTexId;
    int sourceTexId;
    Engine::Ref<Engine::RenderTexture> gpuDepthMap;
    bool gpuDepthMapCopied = false;  ///< In this frame.
};

}  // namespace SrpEngine
