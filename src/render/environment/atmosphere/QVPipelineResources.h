#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/graphics/RenderTexture.h"
#include "render/core/pipeline/PipelineResources.h"

namespace Engine {
class Camera;
}

namespace SrpEngine {

/// The game's own resources of the pipeline: its default UI material and the names of the rendering layers from
/// the sixteenth on.
class QVPipelineResources final : public BasePipelineResources {
public:
    struct Materials {
        static void Describe(Engine::TypeBuilder<Materials>& type);
        Engine::Ref<Engine::Material> uiDefault;
    };

    static void Describe(Engine::TypeBuilder<QVPipelineResources>& type);

    Engine::Ref<Engine::Material> defaultUIMaterial() const override { return materials.uiDefault; }
    /// Entry 15 + i receives name i, for arrays of at least 16 names; entries 0 to 14 keep theirs.
    void GetRenderingLayerMaskNames(RenderingLayerMaskNames& names) const override;
    void GetRenderingLayerMaskNames(std::span<std::string> names) const;

    Materials materials;
    std::vector<std::string> renderingLayerMaskNames;
};

}  // namespace SrpEngine

namespace SrpEngine::SrpFeatures {

/// Describes a full-size colour target of a camera: two-dimensional, the camera's pixel size, one sample and
/// slice, the default colour format, no depth and no automatic mip maps.
Engine::RenderTextureDescriptor CameraColorDescriptor(const Engine::Camera& camera);

struct SrpRTUtil {
    /// The integers do not change the description.
    static Engine::RenderTextureDescriptor GetRenderTextureDescriptor(int /*a*/, int /*b*/, int /*c*/, int /*d*/,
                                                                      int /*e*/, const Engine::Camera& camera) {
        return CameraColorDescriptor(camera);
    }
};

}  // namespace SrpEngine::SrpFeatures

namespace Game {

struct QVRTUtil {
    /// The integers do not change the description.
    static Engine::RenderTextureDescriptor GetRenderTextureDescriptor(int /*a*/, int /*b*/, int /*c*/, int /*d*/,
                                                                      int /*e*/, const Engine::Camera& camera) {
        return SrpEngine::SrpFeatures::CameraColorDescriptor(camera);
    }
};

}  // namespace Game
