#pragma once

#include <vector>

#include "engine/graphics/CommandBuffer.h"
#include "engine/graphics/Material.h"
#include "render/core/pipeline/Features.h"
#include "render/core/pipeline/PipelineTypes.h"
#include "render/core/targets/RtDimensionSize.h"

namespace SrpEngine {

namespace SrpFeatures {

/// The render engine's switch row of the scene distortion, the twin of the game's: the mask's size.
struct SceneDistortSetting : BaseFeatureSetting {
    static void Describe(Engine::TypeBuilder<SceneDistortSetting>& type);
    RtDimensionSize rtSize = RtDimensionSize::Percent50;
};

}  // namespace SrpFeatures

/// Draws the renderers of the distorting rendering layer, with their "BaseOnly" pass, into a low-resolution mask
/// after the transparent stage: where the mask is set, the scene distortion bends the picture.
class DistortMask final : public IFeature {
public:
    DistortMask();

    void SetRT(const Engine::RenderTargetIdentifier& target) { rt = target; }

    void Execute(PassEvent passEvent, PipelineContext& context) override;
    AttributeFlag GetAttributeFlag(PipelineContext& /*context*/) override {
        return AttributeFlag::Intermediate | AttributeFlag::SingleInPassEvent;
    }
    void Execute(ProcessStep /*processStep*/, PipelineContext& /*context*/) override {}

private:
    Engine::RenderTargetIdentifier rt;
    std::vector<int> shaderTagIdList;
};

/// Before post-processing, draws the picture into the next intermediate target through a distortion material that
/// reads the mask as "_DistortMask" (heat haze, shock waves). Does nothing without a material.
class SceneDistort final : public IFeature {
public:
    SceneDistort() : SceneDistort(nullptr) {}
    explicit SceneDistort(const Engine::Ref<Engine::Material>& distortMaterial);

    void SetRT(const Engine::Ref<Engine::RenderTexture>& texture) { rt = texture; }

    void Execute(PassEvent passEvent, PipelineContext& context) override;
    AttributeFlag GetAttributeFlag(PipelineContext& /*context*/) override {
        return AttributeFlag::Intermediate | AttributeFlag::SingleInPassEvent;
    }
    void Execute(ProcessStep /*processStep*/, PipelineContext& /*context*/) override {}

private:
    Engine::Ref<Engine::Material> material;
    Engine::Ref<Engine::RenderTexture> rt;
    int distortMaskId;
};

}  // namespace SrpEngine
