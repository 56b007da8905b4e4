#pragma once

#include <memory>
#include <vector>

#include "engine/graphics/Light.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Texture.h"
#include "engine/scene/Component.h"
#include "render/core/pipeline/FeatureProfiles.h"
#include "render/core/pipeline/PipelineTypes.h"
#include "render/environment/atmosphere/WeatherConfig.h"

namespace SRPWeatherSystem {

enum class QualityConfigType : int32_t {
    Quality_Low = 0,
    Quality_Normal = 1,
    Quality_Good = 2,
    Quality_Perfect = 3,
    None = 4,
};

/// How finely the clouds are drawn at one quality level.
struct QualityConfig {
    static void Describe(Engine::TypeBuilder<QualityConfig>& type);

    DownSample downSample = DownSample::Down_4;
    bool enableRadial = false;
    Engine::Vector4 radialCenter{0.5f, 0.8f, 0.01f, 0.2f};  ///< Screen point (xy), strength (z), reach (w).
};

class VolumeCloudSetting;

/// Marches the clouds of the box at a fraction of the screen into a two-channel texture (density and light) and
/// lays them over the picture, through a radial smear around `radialCenter` when asked.
class VolumeCloudRenderPass {
public:
    explicit VolumeCloudRenderPass(VolumeCloudSetting& setting);
    void Execute(SrpEngine::PipelineContext& context);

private:
    VolumeCloudSetting& setting;
    int cloudTexID;
    int combineTexID;
    int filterColorTexID;
    int cloudRadialTexID;
    int filterDistanceID;
    int filterIntensityID;
};

/// Volumetric clouds in the box of the component's position and scale, for the main camera. The first 60 frames
/// after enabling choose the quality from the frame rate; it stays until the next enabling.
class VolumeCloudSetting final : public Engine::Component,
                                 public SrpEngine::IFeature,
                                 public SrpEngine::IFeatureTrigger {
public:
    static void Describe(Engine::TypeBuilder<VolumeCloudSetting>& type);

    static constexpr int kMeasuredFrames = 60;

    bool OnCheckTrigger(SrpEngine::PipelineContext& context) override;
    void Execute(SrpEngine::PassEvent passEvent, SrpEngine::PipelineContext& context) override;
    void Execute(SrpEngine::ProcessStep /*processStep*/, SrpEngine::PipelineContext& /*context*/) override {}
    SrpEngine::AttributeFlag GetAttributeFlag(SrpEngine::PipelineContext& /*context*/) override {
        return SrpEngine::AttributeFlag::DepthMap | SrpEngine::AttributeFlag::SingleInPassEvent;
    }

    /// Measures this frame's rate while the quality is not yet fixed, and gives the entry of the quality.
    const QualityConfig& GetQualityConfig();
    static std::vector<QualityConfig> DefaultQualityTable();

    Engine::Ref<Engine::Light> vLight;
    Engine::Vector3 vLightDir{1.0f, 0.02f, 0.0f};
    Engine::Vector4 _Step{0.7f, 1.5f, 0.01f, 0.0f};
    Engine::Color topColor = Engine::kWhite;
    Engine::Color botColor{0.05446779f, 0.5271255f, 0.6792453f, 0.0f};
    float cloudColorRemap = -0.39f;
    float cloudColorDensity = 3.8f;
    Engine::Ref<Engine::Texture> weatherTex;
    Engine::Vector4 weatherTexFlow{0.0f, 0.0f, 0.001f, 0.001f};
    Engine::Ref<Engine::Texture> shapeNoiseTex;
    Engine::Vector4 shapeNoiseMove{0.1f, 0.0f, 0.0f, 0.0f};
    Engine::Vector4 shapeNoiseScale{0.005f, 0.005f, 0.005f, 0.0f};
    float baseShapeOffset = 10.21f;
    float heightWeight = 0.0f;
    float softLayerCloud = 0.0f;
    Engine::Ref<Engine::Texture> detailNoiseTex;
    Engine::Vector4 detailNoiseMove{0.05f, 0.0f, 0.0f, 0.0f};
    Engine::Vector4 detailNoiseScale{0.05f, 0.05f, 0.05f, 0.0f};
    float cloudAbsIntensity = 3.6f;
    float _FilterDistance = 1.0f;
    float _FilterIntensity = 1.0f;
    float detailWeights = 1.0f;
    float densityMultiplier = 1.0f;
    SrpEngine::PassEvent passEvent = SrpEngine::PassEvent::AfterRenderingTransparents;
    std::vector<QualityConfig> qualityConfig;
    int32_t forceQualityConfig = 0;
    Engine::Vector2Int qualityAD{25, 40};  ///< Below x frames a second the quality drops, above y it rises.
    Engine::Ref<Engine::Material> cloudMaterial;
    bool drawBox = false;

    // From the chosen quality entry.
    int32_t downSample = 4;
    bool enableRadial = false;
    Engine::Vector4 radialCenter{0.5f, 0.8f, 0.01f, 0.2f};

    int32_t CurrentQuality() const { return currentQuality; }
    bool StopDyFrame() const { return stopDyFrame; }

private:
    void OnEnable() override;
    void OnDisable() override;
    void Init();

    std::unique_ptr<VolumeCloudRenderPass> renderPass;
    int32_t currentQuality = 2;
    bool stopDyFrame = false;
    int32_t counter = 0;
};

/// The features-profile row that switches the volumetric clouds by quality level.
class SrpVolumeCloudSetting final : public SrpEngine::SrpFeaturesComponent {
public:
    static void Describe(Engine::TypeBuilder<SrpVolumeCloudSetting>& type);
};

}  // namespace SRPWeatherSystem
