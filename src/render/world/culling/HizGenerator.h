#pragma once

#include "engine/base/Math.h"
#include "engine/graphics/RenderTexture.h"
#include "render/core/pipeline/CullingSetting.h"
#include "render/core/pipeline/PipelineTypes.h"

namespace SrpEngine::Culling {

/// Builds the main camera's hierarchical depth pyramid from the frame's depth map, once a main-camera frame after the
/// transparent stage, and leaves it with that frame's view-projection matrix in the context for the next frame's GPU
/// cullings. Each texel of a level keeps the farthest depth over its whole footprint in the level below (or in the
/// depth map), so a box nearer than a texel's depth is certainly in front of everything that the texel covers. A
/// compute path writes the levels in place; without compute writes, a chain of full-screen draws goes through a
/// ping-pong texture.
class HizGenerator {
public:
    using HizResolution = CullingSetting::HizSetting::HizResolution;

    HizGenerator() = default;
    HizGenerator(const HizGenerator&) = delete;
    HizGenerator& operator=(const HizGenerator&) = delete;
    ~HizGenerator();

    /// Asks for a depth map of the main camera while the pyramid is needed.
    AttributeFlag GetAttributeFlag(PipelineContext& context) const;
    static bool IsNeedGenerateHiz(const PipelineContext& context);
    static Engine::Vector2Int GetResoultion(HizResolution resolution);
    /// The pyramid's description; whether the compute path can write it.
    static Engine::RenderTextureDescriptor GetRenderTextureDescriptor(const PipelineContext& context,
                                                                      HizResolution resolution, bool& isUseGpuDriven);
    /// floor(log2(height)) - floor(log2(32)) + 1, at most `maxMipmapCount` and at least 1.
    static int MipmapCount(int height, int maxMipmapCount);

    void TryGenHizMipmap(PipelineContext& context);
    void GenHizMipmapInGPU(PipelineContext& context);
    void GenHizMipmapInCPU(PipelineContext& context);
    /// Returns both textures to the pool. The context's last pyramid names the released texture no longer.
    void ReleaseHizMipmap(PipelineContext* context = nullptr);

    const Engine::Ref<Engine::RenderTexture>& HizMipmap() const { return hizMipmap; }
    const Engine::Ref<Engine::RenderTexture>& HizMipmapPingPong() const { return hizMipmapPingPong; }

    static constexpr Engine::Vector2Int minSize{32, 16};  ///< The kernels' thread group.

private:
    Engine::Ref<Engine::RenderTexture> hizMipmap;
    Engine::Ref<Engine::RenderTexture> hizMipmapPingPong;
    int mipmapCount = 0;
};

}  // namespace SrpEngine::Culling
