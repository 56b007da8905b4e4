#pragma once

#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Texture.h"
#include "engine/scene/Component.h"
#include "engine/ui/graphic/RawImage.h"
#include "render/core/pipeline/FeatureProfiles.h"
#include "render/core/pipeline/PipelineTypes.h"

namespace SrpEngine::SrpFeatures {

/// Blurs and wave-distorts a texture into a render texture of its own every frame, for scene and UI cameras, and
/// shows it in the raw image beside it.
class SrpUIBlur final : public Engine::Component, public IFeature {
public:
    static void Describe(Engine::TypeBuilder<SrpUIBlur>& type);

    void Execute(PassEvent passEvent, PipelineContext& context) override;
    void Execute(ProcessStep /*processStep*/, PipelineContext& /*context*/) override {}
    AttributeFlag GetAttributeFlag(PipelineContext& /*context*/) override { return AttributeFlag::Intermediate; }
    /// The raw image shows nothing and the textures go back.
    void Dispose();

    Engine::Ref<Engine::Texture> texture;
    float blurFactor = 0.0f;
    float waveStrength = 0.0f;
    float totalFactor = 0.0f;
    float waveWith = 0.0f;

    const Engine::Ref<Engine::RenderTexture>& RenderTexture() const { return renderTexture; }

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    Engine::Ref<Engine::RawImage> rawImage;
    Engine::Ref<Engine::RenderTexture> renderTexture;
    Engine::Ref<Engine::RenderTexture> tempRenderTexture;
    int offsetsID = -1;
    int mainTexID = -1;
    int distortionParamsID = -1;
    int sourceID = -1;
};

/// The features-profile row that switches the UI blur by quality level.
class SrpUIBlurSetting final : public SrpFeaturesComponent {
public:
    static void Describe(Engine::TypeBuilder<SrpUIBlurSetting>& type);
};

}  // namespace SrpEngine::SrpFeatures
