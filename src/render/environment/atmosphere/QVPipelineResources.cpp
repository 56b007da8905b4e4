/*
 * Registers the pipeline resources' stored fields, copies the stored rendering layer names into a
 * caller's array and builds the render texture description for a camera's colour target.
 */
#include "render/environment/atmosphere/QVPipelineResources.h"

#include "engine/graphics/Camera.h"
#include "engine/object/TypeBuilder.h"

namespace SrpEngine {

void QVPipelineResources::Materials::Describe(Engine::TypeBuilder<Materials>& type) {
    type.Named("SrpEngine.QVPipelineResources.Materials");
    type.Stored<&Materials::uiDefault>("uiDefault");
}

void QVPipelineResources::Describe(Engine::TypeBuilder<QVPipelineResources>& type) {
    type.Named("SrpEngine.QVPipelineResources").Base<BasePipelineResources>();
    type.Stored<&QVPipelineResources::materials>("materials");
    type.Stored<&QVPipelineResources::renderingLayerMaskNames>("renderingLayerMaskNames");
}

// The span views the caller's own strings, so the other overload writes straight into them and the
// bounds tests stay in one place.
void QVPipelineResources::GetRenderingLayerMaskNames(RenderingLayerMaskNames& names) const {
    GetRenderingLayerMaskNames(std::span<std::string>(names));
}

void QVPipelineResources::GetRenderingLayerMaskNames(std::span<std::string> names) const {
    constexpr size_t kFirstUserLayer = 15;
    if (names.size() <= kFirstUserLayer) {
        return;
    }
    // Stops at the shorter of the two lists: with 20 entries and 8 stored names, i runs from 0 to
    // 4, entries 15 to 19 are written and the last three names are dropped.
    for (size_t i = 0; i < renderingLayerMaskNames.size() && kFirstUserLayer + i < names.size(); ++i) {
        names[kFirstUserLayer + i] = renderingLayerMaskNames[i];
    }
}

}  // namespace SrpEngine

namespace SrpEngine::SrpFeatures {

Engine::RenderTextureDescriptor CameraColorDescriptor(const Engine::Camera& camera) {
    Engine::RenderTextureDescriptor descriptor;
    // The size is read at the time of the call, so a description kept while the camera changes
    // size no longer matches it.
    descriptor.width = camera.PixelWidth();
    descriptor.height = camera.PixelHeight();
    descriptor.colorFormat = Engine::RenderTextureFormat::Default;
    descriptor.depthBufferBits = 0;
    descriptor.dimension = Engine::TextureDimension::Tex2D;
    descriptor.volumeDepth = 1;
    descriptor.msaaSamples = 1;
    descriptor.useMipMap = false;
    descriptor.autoGenerateMips = false;
    return descriptor;
}

}  // namespace SrpEngine::SrpFeatures
