#pragma once

#include <cstdint>

#include "engine/object/TypeBuilder.h"
#include "render/core/targets/RtDimensionSize.h"

namespace SrpEngine {

/// The render engine's four quality levels; lower is better.
enum class SRPQualityLevel : int32_t { Perfect = 0, Good = 1, Normal = 2, Low = 3 };
/// The features profile names the same levels so.
using SrpQualityLevel = SRPQualityLevel;

/// The engine's global maximum shader LOD.
enum class ShaderQuality : int32_t { Default = 300, Mid = 200, Low = 100 };

/// The quality record of a pipeline asset: what is drawn, in which formats and at which sizes.
struct PipelineQualitySetting {
    /// Mip levels dropped from every texture.
    enum class MasterTextureLimit : int32_t { FullRes = 0, HalfRes = 1, QuarterRes = 2 };

    static void Describe(Engine::TypeBuilder<PipelineQualitySetting>& type);

    SRPQualityLevel qualityLevel = SRPQualityLevel::Perfect;
    bool isHDR = false;
    ColorRtForamt hdrColorFormat = ColorRtForamt::DefaultHDR;
    ColorRtForamt colorFormat = ColorRtForamt::Default;
    ShaderQuality shaderQuality = ShaderQuality::Default;
    MasterTextureLimit masterTextureLimit = MasterTextureLimit::FullRes;
    RtDimensionSize mainCameraResolution = RtDimensionSize::Full;
    RtDimensionSize mainCameraTransparentResolution = RtDimensionSize::Full;
    RtDimensionSize uiCameraResolution = RtDimensionSize::Full;
    DepthBit mainCameraDepthBit = DepthBit::DepthStencil32;
    DepthBit copyDepthBit = DepthBit::DepthStencil32;
    DepthBit uiCameraDepthBit = DepthBit::DepthStencil32;
    bool useHighQualityLevel = false;  ///< Filters rendering layers as at Perfect.
};

}  // namespace SrpEngine
