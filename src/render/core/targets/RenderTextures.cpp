/*
 * Builds descriptors for colour, depth and compute-writable textures and fetches or releases
 * pooled textures from them. Sizes come from the current camera scaled by a percentage, or
 * directly from the caller. Colour formats start from the quality settings, are adjusted for alpha
 * and then checked against the device, whose answers are cached in a shared service until
 * ClearSystemInfoCache. RenderTarget uses these descriptors for its intermediates and compares
 * against the depth bits chosen here.
 */
#include "render/core/targets/RenderTextures.h"

#include <array>

#include "engine/base/Service.h"
#include "engine/graphics/SystemInfo.h"
#include "render/core/pipeline/Cameras.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/quality/PipelineQualitySetting.h"

namespace SrpEngine {
namespace {

// Fixed row length of the textures that hold a counted list of elements; GetRWTexture and
// MaxRWTextureCount must use the same value.
constexpr int kRwTextureWidth = 2048;

/// The device's answers, by format code: -1 not asked yet, else 0 or 1.
struct FormatSupport {
    // The array's own initialiser gives zeros, which would read as "not supported", so every entry
    // is set to -1 first.
    FormatSupport() { answers.fill(-1); }
    std::array<int8_t, 64> answers{};
};

// The common base: one flat 2D layer, no multisampling and no mip levels. Callers add the format
// and, where they need it, depth bits and random write.
Engine::RenderTextureDescriptor Plain(int width, int height) {
    Engine::RenderTextureDescriptor descriptor;
    descriptor.width = width;
    descriptor.height = height;
    descriptor.dimension = Engine::TextureDimension::Tex2D;
    descriptor.volumeDepth = 1;
    descriptor.msaaSamples = 1;
    descriptor.useMipMap = false;
    descriptor.autoGenerateMips = false;
    return descriptor;
}

Engine::RenderTextureDescriptor AtSize(RtDimensionSize size) {
    int width = 0;
    int height = 0;
    RenderTextures::GetRenderTextureSize(size, width, height);
    return Plain(width, height);
}

/// What image load and store in compute shaders can use on GLES 3.1.
bool SupportsRandomAccess(Engine::RenderTextureFormat format) {
    switch (format) {
        case Engine::RenderTextureFormat::ARGB32:
        case Engine::RenderTextureFormat::ARGBHalf:
        case Engine::RenderTextureFormat::ARGBFloat:
        case Engine::RenderTextureFormat::RFloat:
        case Engine::RenderTextureFormat::RInt:
            return true;
        default:
            return false;
    }
}

}  // namespace

void RenderTextures::GetRenderTextureSize(RtDimensionSize size, int& width, int& height) {
    // The factor in single precision and the products truncated: 30 percent is a little under 0.3.
    const float factor = static_cast<float>(static_cast<int>(size)) * 0.01f;
    // At 30 percent the factor is about 0.29999998, so a camera width of 1920 gives 575 and not
    // 576. At 100 the factor rounds to exactly 1 and the camera's size is kept.
    width = static_cast<int>(factor * static_cast<float>(Cameras::cameraWidth()));
    height = static_cast<int>(factor * static_cast<float>(Cameras::camerHeight()));
}

Engine::RenderTextureDescriptor RenderTextures::GetColorRtDescriptor(const PipelineContext& context,
                                                                     RtDimensionSize size, bool needAlpha) {
    Engine::RenderTextureDescriptor descriptor = AtSize(size);
    // The format enums share their numeric codes, which is what makes the cast on the next line
    // work.
    const ColorRtForamt wanted = context.quality ? context.quality->colorFormat : ColorRtForamt::Default;
    descriptor.colorFormat = static_cast<Engine::RenderTextureFormat>(GetRenderTextureFormat(wanted, needAlpha));
    return descriptor;
}

Engine::RenderTextureDescriptor RenderTextures::GetHDRColorRtDescriptor(const PipelineContext& context,
                                                                        RtDimensionSize size, bool needAlpha) {
    // Only the size and the defaults of this descriptor survive, because the format is chosen
    // again below.
    Engine::RenderTextureDescriptor descriptor = GetColorRtDescriptor(context, size, false);
    ColorRtForamt wanted = ColorRtForamt::Default;
    if (context.quality) {
        wanted = context.quality->isHDR ? context.quality->hdrColorFormat : context.quality->colorFormat;
    }
    descriptor.colorFormat = static_cast<Engine::RenderTextureFormat>(GetRenderTextureFormat(wanted, needAlpha));
    return descriptor;
}

Engine::RenderTextureDescriptor RenderTextures::GetDepthRtDescriptor(const PipelineContext& context,
                                                                     int depthBufferBits) {
    return GetDepthRtDescriptor(context, Cameras::cameraWidth(), Cameras::camerHeight(), depthBufferBits);
}

Engine::RenderTextureDescriptor RenderTextures::GetDepthRtDescriptor(const PipelineContext& context,
                                                                     RtDimensionSize size, int depthBufferBits) {
    int width = 0;
    int height = 0;
    GetRenderTextureSize(size, width, height);
    return GetDepthRtDescriptor(context, width, height, depthBufferBits);
}

Engine::RenderTextureDescriptor RenderTextures::GetDepthRtDescriptor(const PipelineContext& /*context*/, int width,
                                                                     int height, int depthBufferBits) {
    Engine::RenderTextureDescriptor descriptor = Plain(width, height);
    descriptor.colorFormat = Engine::RenderTextureFormat::Depth;
    descriptor.depthBufferBits = depthBufferBits;
    return descriptor;
}

Engine::RenderTextureDescriptor RenderTextures::GetGPUDepthRtDescriptor(const PipelineContext& context,
                                                                        RtDimensionSize size, int depthBufferBits) {
    int width = 0;
    int height = 0;
    GetRenderTextureSize(size, width, height);
    return GetGPUDepthRtDescriptor(context, width, height, depthBufferBits);
}

// Holds depth as plain floats in a colour texture with random write, so that compute shaders can
// write it, which a real depth format does not offer on GLES.
Engine::RenderTextureDescriptor RenderTextures::GetGPUDepthRtDescriptor(const PipelineContext& /*context*/, int width,
                                                                        int height, int depthBufferBits) {
    Engine::RenderTextureDescriptor descriptor = Plain(width, height);
    descriptor.colorFormat = Engine::RenderTextureFormat::RFloat;
    descriptor.enableRandomWrite = true;
    descriptor.depthBufferBits = depthBufferBits;
    return descriptor;
}

// Starts from 32 bits and lets the quality settings override it. A setting of zero counts as not
// set: a main camera without one goes on to the UI test, and then to the default.
int RenderTextures::GetDepthBit(const PipelineContext& context) {
    int bits = static_cast<int>(DepthBit::DepthStencil32);
    if (context.quality && context.isMainCamera && context.quality->mainCameraDepthBit != DepthBit{}) {
        bits = static_cast<int>(context.quality->mainCameraDepthBit);
    } else if (context.quality && context.isUIcamera && context.quality->uiCameraDepthBit != DepthBit{}) {
        bits = static_cast<int>(context.quality->uiCameraDepthBit);
    }
    // Normalised here so that PushIntermediate can compare the result directly with the bits of an
    // existing texture.
    return NormalizeDepthBits(bits);
}

// Works in two steps: alpha first, then device support. RGB111110Float with alpha needed becomes
// ARGBHalf; if the device cannot render to that, the result is Default. The order matters, because
// the support check has to see the format that will really be used.
ColorRtForamt RenderTextures::GetRenderTextureFormat(ColorRtForamt colorFormat, bool isNeedAlpha) {
    ColorRtForamt format = colorFormat;
    if (isNeedAlpha) {
        // These formats have no alpha channel to rely on, so a half-float one with alpha takes
        // their place.
        if (format == ColorRtForamt::DefaultHDR || format == ColorRtForamt::RGB111110Float) {
            format = ColorRtForamt::ARGBHalf;
        } else if (format == ColorRtForamt::RGB565) {
            format = ColorRtForamt::Default;
        }
    }
    if (SupportsRenderTextureFormat(format)) {
        return format;
    }
    // Each replacement stays close in kind: RHalf widens to RFloat, while RGB565 goes to the
    // default colour format. Formats without an entry are returned unchanged.
    switch (format) {
        case ColorRtForamt::ARGBHalf:
        case ColorRtForamt::RGB565:
            return ColorRtForamt::Default;
        case ColorRtForamt::RGB111110Float:
            return ColorRtForamt::DefaultHDR;
        case ColorRtForamt::RHalf:
            return ColorRtForamt::RFloat;
        default:
            return format;
    }
}

bool RenderTextures::SupportsRenderTextureFormat(ColorRtForamt format) {
    auto& answers = Engine::Service<FormatSupport>().answers;
    const auto code = static_cast<size_t>(format);
    // Codes beyond the table, including negative ones that turn huge in the cast, are asked of the
    // device on every call instead of being cached.
    if (code >= answers.size()) {
        return Engine::RenderTexture::SupportsFormat(static_cast<Engine::RenderTextureFormat>(format));
    }
    if (answers[code] < 0) {
        answers[code] = Engine::RenderTexture::SupportsFormat(static_cast<Engine::RenderTextureFormat>(format)) ? 1 : 0;
    }
    return answers[code] == 1;
}

// Sets every answer back to "not asked", so the next query goes to the device again.
void RenderTextures::ClearSystemInfoCache() {
    Engine::Service<FormatSupport>().answers.fill(-1);
}

Engine::Ref<Engine::RenderTexture> RenderTextures::GetTemporary(RtDimensionSize size, int depthBufferBits,
                                                                ColorRtForamt colorFormat) {
    Engine::RenderTextureDescriptor descriptor = AtSize(size);
    descriptor.depthBufferBits = depthBufferBits;
    descriptor.colorFormat = static_cast<Engine::RenderTextureFormat>(colorFormat);
    return Engine::RenderTexture::GetTemporary(descriptor);
}

// Null is skipped, which lets callers release slots they may never have filled.
void RenderTextures::ReleaseTemporary(const Engine::Ref<Engine::RenderTexture>& texture) {
    if (texture) {
        Engine::RenderTexture::ReleaseTemporary(texture);
    }
}

Engine::Ref<Engine::RenderTexture> RenderTextures::GetRWTexture(int count, std::string_view name,
                                                                Engine::RenderTextureFormat graphicsFormat) {
    // A negative count is treated as zero, and there is always at least one row: 2047 elements
    // give 1 row, 2048 give 2, 5000 give 3.
    const int rows = (count < 0 ? 0 : count) / kRwTextureWidth + 1;
    return GetRWTexture(kRwTextureWidth, rows, name, graphicsFormat);
}

// The largest count whose row number still fits. With a largest side of 4096 it is 8388607, which
// gives 4095 + 1 = 4096 rows; one more element would need 4097. The product is taken in 64 bits
// because a large side could overflow an int.
int64_t RenderTextures::MaxRWTextureCount() {
    // Rows are count / width + 1, which must not pass the device's largest side.
    return static_cast<int64_t>(Engine::SystemInfo::MaxTextureSize()) * kRwTextureWidth - 1;
}

Engine::Ref<Engine::RenderTexture> RenderTextures::GetRWTexture(int width, int height, std::string_view name,
                                                                Engine::RenderTextureFormat graphicsFormat) {
    auto texture = Engine::RenderTexture::GetTemporary(GetRWRtDescriptor(width, height, graphicsFormat));
    texture->SetName(std::string(name));
    // A pooled texture may still carry its last user's sampling settings, so they are set on every
    // fetch. Point filtering keeps neighbouring elements from being blended.
    texture->SetWrapMode(Engine::TextureWrapMode::Clamp);
    texture->SetFilter(Engine::FilterMode::Point);
    texture->Create();
    return texture;
}

Engine::RenderTextureDescriptor RenderTextures::GetRWRtDescriptor(int width, int height,
                                                                  Engine::RenderTextureFormat graphicsFormat) {
    Engine::RenderTextureDescriptor descriptor = Plain(width, height);
    descriptor.depthBufferBits = 0;
    descriptor.enableRandomWrite = true;
    // A format that compute shaders cannot write falls back to RFloat, so the texture may differ
    // in format from the one asked for.
    descriptor.colorFormat =
        SupportsRandomAccess(graphicsFormat) ? graphicsFormat : Engine::RenderTextureFormat::RFloat;
    return descriptor;
}

}  // namespace SrpEngine
