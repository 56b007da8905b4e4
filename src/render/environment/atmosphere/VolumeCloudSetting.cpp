/*
 * Draws clouds bounded by a box over the camera's picture and fits their cost to the measured
 * frame rate. Enabling the setting component completes its quality table, makes its render pass
 * and registers it as a feature; disabling undoes the registration and drops the pass. Execute
 * picks a quality level, copies that row into the component's working fields and calls the pass.
 * The pass reads those fields back through its reference to the component, fills the cloud
 * material and records the clouds, the composite and an optional radial step. The level can move
 * only during a limited number of frames after enabling.
 */
#include "render/environment/atmosphere/VolumeCloudSetting.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/CommandBuffer.h"
#include "engine/graphics/RenderContext.h"
#include "engine/graphics/SystemInfo.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/Transform.h"
#include "render/core/pipeline/Features.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/targets/RenderTarget.h"
#include "render/core/targets/RenderTextures.h"
#include "render/environment/atmosphere/WeatherShaderID.h"

namespace SRPWeatherSystem {
namespace {

namespace Pass {
constexpr int kClouds = 0;
constexpr int kComposite = 1;
constexpr int kRadial = 2;
}  // namespace Pass

}  // namespace

void QualityConfig::Describe(Engine::TypeBuilder<QualityConfig>& type) {
    type.Named("SRPWeatherSystem.QualityConfig");
    type.Stored<&QualityConfig::downSample>("downSample");
    type.Stored<&QualityConfig::enableRadial>("enableRadial");
    type.Stored<&QualityConfig::radialCenter>("radialCenter");
}

// Looks these property ids up once, so drawing need not resolve the names again. The pass keeps a
// reference to its owner and must not outlive it, which the owner's unique_ptr ensures.
VolumeCloudRenderPass::VolumeCloudRenderPass(VolumeCloudSetting& owner)
    : setting(owner),
      cloudTexID(Engine::PropertyId("_CloudTex")),
      combineTexID(Engine::PropertyId("_CombineTex")),
      filterColorTexID(Engine::PropertyId("_FilterColorTex")),
      cloudRadialTexID(Engine::PropertyId("_CloudRadialTex")),
      filterDistanceID(Engine::PropertyId("_FilterDistance")),
      filterIntensityID(Engine::PropertyId("_FilterIntensity")) {}

// Expects the owner's downSample, enableRadial and radialCenter to be fresh, which
// VolumeCloudSetting::Execute sees to before the call.
void VolumeCloudRenderPass::Execute(SrpEngine::PipelineContext& context) {
    SrpEngine::RenderTarget* targets = SrpEngine::RenderTarget::Instance();
    if (targets == nullptr || !context.context || context.camera == nullptr || targets->IntermediateIndex() == -1) {
        return;
    }
    VolumeCloudSetting& cloud = setting;
    Engine::Material& material = *cloud.cloudMaterial;
    const WeatherShaderID& ids = WeatherShaderID::Get();
    const Engine::Camera& camera = *context.camera;
    const Engine::Matrix4x4 invVP = Engine::Inverse(camera.ProjectionMatrix() * camera.WorldToCameraMatrix());
    const Engine::Transform& box = cloud.GetTransform();
    const Engine::Vector3 centre = box.Position();
    // Only position and local scale shape the box, so turning the object leaves it axis-aligned.
    // At (0, 100, 0) with scale (10, 4, 10), half is (5, 2, 5) and the bounds run from (-5, 98,
    // -5) to (5, 102, 5).
    const Engine::Vector3 half = box.LocalScale() * 0.5f;

    material.SetFloat(ids.DepthZID, Engine::SystemInfo::UsesReversedZBuffer() ? 1.0f : 0.0f);
    material.SetFloat(ids.VCloudAbsIntensityID, cloud.cloudAbsIntensity);
    material.SetVector(ids.BoundsMinID, Engine::Vector4(centre - half, 0.0f));
    material.SetVector(ids.BoundsMaxID, Engine::Vector4(centre + half, 0.0f));
    material.SetMatrix(ids.InvVPID, invVP);
    material.SetVector(ids.StepID, cloud._Step);
    material.SetVector(ids.TopColorID, cloud.topColor.ToVector());
    material.SetVector(ids.BotColorID, cloud.botColor.ToVector());
    material.SetFloat(ids.CloudColorRemapID, cloud.cloudColorRemap);
    material.SetFloat(ids.CloudColorDensityID, cloud.cloudColorDensity);
    material.SetTexture(ids.VWeatherTexID, cloud.weatherTex);
    material.SetVector(ids.VWeatherTexFlowID, cloud.weatherTexFlow);
    material.SetTexture(ids.ShapeNoiseTexID, cloud.shapeNoiseTex);
    material.SetVector(ids.ShapeNoiseMoveID, cloud.shapeNoiseMove);
    material.SetVector(ids.ShapeNoiseScaleID, cloud.shapeNoiseScale);
    material.SetFloat(ids.BaseShapeOffsetID, cloud.baseShapeOffset);
    material.SetFloat(ids.HeightWeightID, cloud.heightWeight);
    material.SetFloat(ids.SoftLayerCloudID, cloud.softLayerCloud);
    material.SetTexture(ids.DetailNoiseTexID, cloud.detailNoiseTex);
    material.SetVector(ids.DetailNoiseMoveID, cloud.detailNoiseMove);
    material.SetVector(ids.DetailNoiseScaleID, cloud.detailNoiseScale);
    material.SetFloat(ids.DetailWeightsID, cloud.detailWeights);
    material.SetFloat(ids.DensityMultiplierID, cloud.densityMultiplier);
    material.SetVector(ids.RadialCenterID, cloud.radialCenter);
    // A light's forward is negated to point against its rays; vLightDir goes in unchanged, so it
    // must already point that way.
    const Engine::Vector3 light = cloud.vLight ? -cloud.vLight->GetTransform().Forward() : cloud.vLightDir;
    material.SetVector(ids.VirtualLightDirID, Engine::Vector4(light, 0.0f));
    material.SetFloat(filterDistanceID, cloud._FilterDistance);
    material.SetFloat(filterIntensityID, cloud._FilterIntensity);

    int width = 0;
    int height = 0;
    SrpEngine::RenderTextures::GetRenderTextureSize(SrpEngine::RtDimensionSize::Full, width, height);
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Fetched before stepping to the next intermediate target, so it still names the picture drawn
    // so far.
    const Engine::RenderTargetIdentifier source = targets->GetIntermediateColorRT();
    // Colour alone is cleared: what is drawn after the clouds still needs the scene's depth.
    const Engine::RenderTargetIdentifier target =
        targets->NextIntermediateColorRT(context, SrpEngine::RenderBufferAction::ColorOnlyStoreClearColor());
    const auto cmd = Engine::CommandBufferPool::Get("VolumeCloud");
    // Keeps zero and negative values out of the division. A divisor of 4 turns 1920x1080 into
    // 480x270; a side smaller than the divisor comes out as 0 and is lifted to 1.
    const int divisor = std::max(cloud.downSample, 1);
    cmd->GetTemporaryRT(cloudTexID, std::max(width / divisor, 1), std::max(height / divisor, 1), 0,
                        Engine::FilterMode::Bilinear, Engine::RenderTextureFormat::RG16);
    const Engine::RenderTargetIdentifier cloudTex{{}, cloudTexID, false};
    cmd->Blit(source, cloudTex, cloud.cloudMaterial, Pass::kClouds);
    // The radial pass takes the finished composite as its input, and a target cannot be read while
    // it is written, so the composite goes to a full-size temporary first.
    if (cloud.enableRadial) {
        const Engine::RenderTargetIdentifier radialTex{{}, cloudRadialTexID, false};
        const Engine::Ref<Engine::RenderTexture> sourceTexture = source.texture;
        // Follows the picture's own format so the detour does not change its range or precision; a
        // source without a texture object gets ARGB32.
        const Engine::RenderTextureFormat format =
            sourceTexture ? sourceTexture->Descriptor().colorFormat : Engine::RenderTextureFormat::ARGB32;
        cmd->GetTemporaryRT(cloudRadialTexID, width, height, 0, Engine::FilterMode::Bilinear, format);
        cmd->Blit(source, radialTex, cloud.cloudMaterial, Pass::kComposite);
        cmd->Blit(radialTex, target, cloud.cloudMaterial, Pass::kRadial);
        cmd->ReleaseTemporaryRT(cloudRadialTexID);
    } else {
        cmd->Blit(source, target, cloud.cloudMaterial, Pass::kComposite);
    }
    cmd->ReleaseTemporaryRT(cloudTexID);
    context.context->ExecuteCommandBuffer(*cmd);
    Engine::CommandBufferPool::Release(cmd);
    targets->RevertRenderTarget(context);
}

// One row per level, 0 to 3. Level 0 alone skips the radial step; levels 2 and 3 hold equal rows,
// so moving between them changes nothing in the drawing.
std::vector<QualityConfig> VolumeCloudSetting::DefaultQualityTable() {
    return {{DownSample::Down_8, false, {0.5f, 0.8f, 0.01f, 0.2f}},
            {DownSample::Down_8, true, {0.5f, 0.8f, 0.01f, 0.2f}},
            {DownSample::Down_4, true, {0.5f, 0.8f, 0.01f, 0.2f}},
            {DownSample::Down_4, true, {0.5f, 0.8f, 0.01f, 0.2f}}};
}

// The working fields downSample, enableRadial and radialCenter are not stored, because Execute
// overwrites them from the quality row; neither are the pass and the frame counter, which OnEnable
// sets up.
void VolumeCloudSetting::Describe(Engine::TypeBuilder<VolumeCloudSetting>& type) {
    type.Named("SRPWeatherSystem.VolumeCloudSetting").Base<Engine::Component>();
    type.Stored<&VolumeCloudSetting::vLight>("vLight");
    type.Stored<&VolumeCloudSetting::vLightDir>("vLightDir");
    type.Stored<&VolumeCloudSetting::_Step>("_Step");
    type.Stored<&VolumeCloudSetting::topColor>("topColor");
    type.Stored<&VolumeCloudSetting::botColor>("botColor");
    type.Stored<&VolumeCloudSetting::cloudColorRemap>("cloudColorRemap");
    type.Stored<&VolumeCloudSetting::cloudColorDensity>("cloudColorDensity");
    type.Stored<&VolumeCloudSetting::weatherTex>("weatherTex");
    type.Stored<&VolumeCloudSetting::weatherTexFlow>("weatherTexFlow");
    type.Stored<&VolumeCloudSetting::shapeNoiseTex>("shapeNoiseTex");
    type.Stored<&VolumeCloudSetting::shapeNoiseMove>("shapeNoiseMove");
    type.Stored<&VolumeCloudSetting::shapeNoiseScale>("shapeNoiseScale");
    type.Stored<&VolumeCloudSetting::baseShapeOffset>("baseShapeOffset");
    type.Stored<&VolumeCloudSetting::heightWeight>("heightWeight");
    type.Stored<&VolumeCloudSetting::softLayerCloud>("softLayerCloud");
    type.Stored<&VolumeCloudSetting::detailNoiseTex>("detailNoiseTex");
    type.Stored<&VolumeCloudSetting::detailNoiseMove>("detailNoiseMove");
    type.Stored<&VolumeCloudSetting::detailNoiseScale>("detailNoiseScale");
    type.Stored<&VolumeCloudSetting::cloudAbsIntensity>("cloudAbsIntensity");
    type.Stored<&VolumeCloudSetting::_FilterDistance>("_FilterDistance");
    type.Stored<&VolumeCloudSetting::_FilterIntensity>("_FilterIntensity");
    type.Stored<&VolumeCloudSetting::detailWeights>("detailWeights");
    type.Stored<&VolumeCloudSetting::densityMultiplier>("densityMultiplier");
    type.Stored<&VolumeCloudSetting::passEvent>("passEvent");
    type.Stored<&VolumeCloudSetting::qualityConfig>("qualityConfig");
    type.Stored<&VolumeCloudSetting::forceQualityConfig>("forceQualityConfig");
    type.Stored<&VolumeCloudSetting::qualityAD>("qualityAD");
    type.Stored<&VolumeCloudSetting::cloudMaterial>("cloudMaterial");
    type.Stored<&VolumeCloudSetting::drawBox>("drawBox");
}

// Can run on every enable: an existing pass and a filled table are kept, and only what is absent
// is made.
void VolumeCloudSetting::Init() {
    if (!renderPass) {
        renderPass = std::make_unique<VolumeCloudRenderPass>(*this);
    }
    if (qualityConfig.empty()) {
        qualityConfig = DefaultQualityTable();
    }
    // A stored number may match no DownSample value. Such a row takes the default down-sampling
    // and keeps its radial values.
    for (QualityConfig& entry : qualityConfig) {
        if (!IsKnownValue(entry.downSample)) {
            Engine::Log::Error("VolumeCloudSetting: a down-sample of {} is refused and keeps {}",
                               static_cast<int32_t>(entry.downSample),
                               static_cast<int32_t>(QualityConfig{}.downSample));
            entry.downSample = QualityConfig{}.downSample;
        }
    }
}

// Init comes before the registration because Execute needs the pass and a non-empty table.
// Resetting counter and level restarts the frame-rate measurement on each enable.
void VolumeCloudSetting::OnEnable() {
    Init();
    stopDyFrame = false;
    counter = 0;
    currentQuality = static_cast<int32_t>(QualityConfigType::Quality_Good);
    SrpEngine::Features::Instance().AddFeature(this, SrpEngine::CameraTagFlag::MainCamera, passEvent, true, this);
}

void VolumeCloudSetting::OnDisable() {
    SrpEngine::Features::Instance().RemoveFeature(this);
    renderPass.reset();
}

bool VolumeCloudSetting::OnCheckTrigger(SrpEngine::PipelineContext& /*context*/) {
    if (!cloudMaterial) {
        Engine::Log::Error("请放入云材质");
        return false;
    }
    return true;
}

const QualityConfig& VolumeCloudSetting::GetQualityConfig() {
    if (!stopDyFrame) {
        const float fps = 1.0f / Engine::Time::DeltaTime();
        if (fps > static_cast<float>(qualityAD.y) && currentQuality <= 2) {
            currentQuality += 1;
        } else if (fps < static_cast<float>(qualityAD.x) && currentQuality > 0) {
            currentQuality -= 1;
        }
        counter += 1;
        if (counter >= kMeasuredFrames) {
            stopDyFrame = true;
        }
    }
    // A table shorter than the four levels is read at its last entry.
    const auto last = static_cast<int32_t>(qualityConfig.size()) - 1;
    // With two rows, level 3 reads row 1. The table must not be empty, which Execute checks before
    // calling; the inner max only keeps clamp's bounds in order.
    return qualityConfig[static_cast<size_t>(std::clamp(currentQuality, 0, std::max(last, 0)))];
}

void VolumeCloudSetting::Execute(SrpEngine::PassEvent /*event*/, SrpEngine::PipelineContext& context) {
    if (!renderPass || qualityConfig.empty()) {
        return;
    }
    const QualityConfig& quality = GetQualityConfig();
    downSample = static_cast<int32_t>(quality.downSample);
    enableRadial = quality.enableRadial;
    radialCenter = quality.radialCenter;
    renderPass->Execute(context);
}

// Registers its own type name and base, and adds no stored fields.
void SrpVolumeCloudSetting::Describe(Engine::TypeBuilder<SrpVolumeCloudSetting>& type) {
    type.Named("SRPWeatherSystem.SrpVolumeCloudSetting").Base<SrpEngine::SrpFeaturesComponent>();
}

}  // namespace SRPWeatherSystem
