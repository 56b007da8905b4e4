#pragma once

#include <memory>

#include "engine/graphics/Material.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/scene/Component.h"
#include "render/environment/post/SceneDistort.h"

namespace Game {

/// Heat haze and shock waves for the main camera: while enabled, the renderers on the distorting rendering layer
/// are drawn into a mask after the transparent stage, and before post-processing the picture is bent where the
/// mask is set, through `material`. The mask's size is a share of the camera's size, fixed at enabling, from the
/// "SceneDistort" row of the pipeline's features settings.
class DistortCom final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<DistortCom>& type);

    /// The distortion, pass 0, taken when the component first wakes; none draws only the mask.
    Engine::Ref<Engine::Material> material;

    const Engine::Ref<Engine::RenderTexture>& MaskTexture() const { return rt; }

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    Engine::Ref<Engine::RenderTexture> rt;
    // Shared with the registry, which keeps a removed feature until its walk has ended.
    std::shared_ptr<SrpEngine::DistortMask> mask;
    std::shared_ptr<SrpEngine::SceneDistort> distort;
};

}  // namespace Game
