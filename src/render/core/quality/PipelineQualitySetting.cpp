/*
 * Registers the pipeline's quality record with the engine's type system, one stored field at a
 * time, and holds no other logic.
 */
#include "render/core/quality/PipelineQualitySetting.h"

namespace SrpEngine {

// A field added to the struct needs a line here before the type builder knows of it. The names are
// string literals, so renaming a member does not change the registered name.
void PipelineQualitySetting::Describe(Engine::TypeBuilder<PipelineQualitySetting>& type) {
    type.Named("SrpEngine.PipelineQualitySetting");
    type.Stored<&PipelineQualitySetting::qualityLevel>("qualityLevel");
    type.Stored<&PipelineQualitySetting::isHDR>("isHDR");
    type.Stored<&PipelineQualitySetting::hdrColorFormat>("hdrColorFormat");
    type.Stored<&PipelineQualitySetting::colorFormat>("colorFormat");
    type.Stored<&PipelineQualitySetting::shaderQuality>("shaderQuality");
    type.Stored<&PipelineQualitySetting::masterTextureLimit>("masterTextureLimit");
    type.Stored<&PipelineQualitySetting::mainCameraResolution>("mainCameraResolution");
    type.Stored<&PipelineQualitySetting::mainCameraTransparentResolution>("mainCameraTransparentResolution");
    type.Stored<&PipelineQualitySetting::uiCameraResolution>("uiCameraResolution");
    type.Stored<&PipelineQualitySetting::mainCameraDepthBit>("mainCameraDepthBit");
    type.Stored<&PipelineQualitySetting::copyDepthBit>("copyDepthBit");
    type.Stored<&PipelineQualitySetting::uiCameraDepthBit>("uiCameraDepthBit");
    type.Stored<&PipelineQualitySetting::useHighQualityLevel>("useHighQualityLevel");
}

}  // namespace SrpEngine
