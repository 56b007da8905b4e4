#pragma once

#include <cstdint>
#include <string_view>

#include "engine/graphics/RenderTexture.h"
#include "render/core/targets/RtDimensionSize.h"

namespace SrpEngine {

class PipelineContext;

/// The one way passes size, describe and obtain their render textures: sizes are a percentage of the current
/// camera's size, colour formats come from the quality settings with a fixed fallback, and depth precision comes
/// from the quality settings per camera kind. Format support is asked of the device once per format.
class RenderTextures {
public:
    static void GetRenderTextureSize(RtDimensionSize size, int& width, int& height);
    static Engine::RenderTextureDescriptor GetColorRtDescriptor(const PipelineContext& context, RtDimensionSize size,
                                                                bool needAlpha);
    static Engine::RenderTextureDescriptor GetHDRColorRtDescriptor(const PipelineContext& context, RtDimensionSize size,
                                                                   bool needAlpha);
    static Engine::RenderTextureDescriptor GetDepthRtDescriptor(const PipelineContext& context, int depthBufferBits);
    static Engine::RenderTextureDescriptor GetDepthRtDescriptor(const PipelineContext& context, RtDimensionSize size,
                                                                int depthBufferBits);
    static Engine::RenderTextureDescriptor GetDepthRtDescriptor(const PipelineContext& context, int width, int height,
                                                                int depthBufferBits);
    static Engine::RenderTextureDescriptor GetGPUDepthRtDescriptor(const PipelineContext& context, RtDimensionSize size,
                                                                   int depthBufferBits);
    static Engine::RenderTextureDescriptor GetGPUDepthRtDescriptor(const PipelineContext& context, int width,
                                                                   int height, int depthBufferBits);
    /// Depth bits for the current camera, as the engine keeps them: 16 or 24.
    static int GetDepthBit(const PipelineContext& context);
    static ColorRtForamt GetRenderTextureFormat(ColorRtForamt colorFormat, bool isNeedAlpha);
    static bool SupportsRenderTextureFormat(ColorRtForamt format);
    static void ClearSystemInfoCache();

    static Engine::Ref<Engine::RenderTexture> GetTemporary(RtDimensionSize size, int depthBufferBits,
                                                           ColorRtForamt colorFormat);
    static void ReleaseTemporary(const Engine::Ref<Engine::RenderTexture>& texture);
    /// A random-write texture of 2048 columns and enough rows for `count` elements.
    static Engine::Ref<Engine::RenderTexture> GetRWTexture(int count, std::string_view name,
                                                           Engine::RenderTextureFormat graphicsFormat);
    /// The most elements that a texture of `GetRWTexture(count, ...)` can hold on this device.
    static int64_t MaxRWTextureCount();
    static Engine::Ref<Engine::RenderTexture> GetRWTexture(int width, int height, std::string_view name,
                                                           Engine::RenderTextureFormat graphicsFormat);
    static Engine::RenderTextureDescriptor GetRWRtDescriptor(int width, int height,
                                                             Engine::RenderTextureFormat graphicsFormat);

    /// The engine's rule: 1 to 16 bits give 16, more give 24, none gives none.
    static int NormalizeDepthBits(int bits) { return bits <= 0 ? 0 : (bits <= 16 ? 16 : 24); }
};

}  // namespace SrpEngine
