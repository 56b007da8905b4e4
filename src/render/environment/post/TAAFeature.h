#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/graphics/Camera.h"
#include "engine/graphics/CommandBuffer.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/volume/VolumeParameter.h"
#include "engine/scene/Component.h"
#include "render/core/pipeline/FeatureProfiles.h"
#include "render/core/pipeline/PipelineTypes.h"
#include "render/environment/post/PostComponents.h"

namespace Game {

namespace Taa {

/// The 8-sample Halton jitter and the jittered projections.
class Utils {
public:
    static constexpr int k_SampleCount = 8;

    /// The next of Halton points 1 to 8 of bases 2 and 3, centred on 0, in pixels.
    static Engine::Vector2 GenerateRandomOffset();
    static Engine::Matrix4x4 GetJitteredOrthographicProjectionMatrix(const Engine::Camera& camera,
                                                                     const Engine::Vector2& offset);
    static Engine::Matrix4x4 GetJitteredPerspectiveProjectionMatrix(const Engine::Camera& camera,
                                                                    const Engine::Vector2& offset);
    static int SampleIndex();
};

/// The radical inverse of `index` in base `radix`; 0 below index 1.
struct HaltonSeq {
    static float Get(int index, int radix);
};

}  // namespace Taa

/// The jitter and matrices that the camera-setting and blending passes of one TAA feature share.
struct TAAData {
    Engine::Vector2 sampleOffset{0.0f};  ///< The jitter in pixels over the pixel size.
    Engine::Matrix4x4 projOverride{1.0f};
    Engine::Matrix4x4 porjPreview{1.0f};
    Engine::Matrix4x4 viewPreview{1.0f};
    bool updated = false;  ///< Made from a camera; until then neither pass draws.
};

/// Features-profile row: how the history is blended.
class TAAPassSetting final : public SrpEngine::SrpFeaturesComponent {
public:
    static void Describe(Engine::TypeBuilder<TAAPassSetting>& type);

    bool IsActive() const { return feedback.Value() > 0.0f && feedback.overrideState; }
    bool IsTileCompatible() const { return false; }

    int32_t quality = 0;  ///< 0 high, 1 middle, 2 low.
    Engine::ClampedFloatParameter spread{1.0f, 0.0f, 20.0f};
    Engine::ClampedFloatParameter feedback{0.0f, 0.0f, 1.0f};
    SrpEngine::RtDimensionSizeParameter rtSize{SrpEngine::RtDimensionSize::Percent50};

private:
    void OnLoaded() override;
};

/// After the opaque objects, draws the rest of the frame with the jittered projection.
class CameraSettingPass final : public SrpEngine::IFeature {
public:
    void Setup(const std::shared_ptr<TAAData>& data) { m_TaaData = data; }

    void Execute(SrpEngine::PassEvent passEvent, SrpEngine::PipelineContext& context) override;
    SrpEngine::AttributeFlag GetAttributeFlag(SrpEngine::PipelineContext& /*context*/) override {
        return SrpEngine::AttributeFlag::DepthMap;
    }
    void Execute(SrpEngine::ProcessStep /*processStep*/, SrpEngine::PipelineContext& /*context*/) override {}

    /// Called when the data has no camera yet, with the first camera the pass runs for.
    std::function<void(Engine::Camera&)> needsUpdate;

private:
    const char* m_ProfilerTag = "SetCamera";
    std::shared_ptr<TAAData> m_TaaData;
};

/// Before post-processing, blends the picture with the history of the last frame and writes it back.
class TAAPass final : public SrpEngine::IFeature {
public:
    static constexpr const char* TaaShader = "Hidden/Corvane/TAA";

    TAAPass() = default;
    ~TAAPass() override;

    void Setup(const std::shared_ptr<TAAData>& data);
    void Execute(SrpEngine::PassEvent passEvent, SrpEngine::PipelineContext& context) override;
    SrpEngine::AttributeFlag GetAttributeFlag(SrpEngine::PipelineContext& /*context*/) override {
        return SrpEngine::AttributeFlag::DepthMap;
    }
    void Execute(SrpEngine::ProcessStep /*processStep*/, SrpEngine::PipelineContext& /*context*/) override {}
    /// Releases both histories and the material.
    void Clear();

    template <class T>
    static void EnsureArray(std::vector<T>& array, size_t size, const T& initialValue) {
        if (array.size() != size) {
            array.assign(size, initialValue);
        }
    }
    /// True when the texture was made anew (cleared to transparent black).
    static bool EnsureRenderTarget(Engine::Ref<Engine::RenderTexture>& rt, int width, int height,
                                   Engine::RenderTextureFormat format, Engine::FilterMode filterMode, int depthBits,
                                   int antiAliasing);

    const std::vector<Engine::Ref<Engine::RenderTexture>>& HistoryBuffer() const { return historyBuffer; }
    const Engine::Ref<Engine::Material>& Material() const { return m_Material; }
    static int IndexWrite();

private:
    void Blend(Engine::CommandBuffer& cmd, SrpEngine::PipelineContext& context, const TAAPassSetting& setting);

    std::vector<Engine::Ref<Engine::RenderTexture>> historyBuffer;
    std::shared_ptr<TAAData> m_TaaData;
    Engine::Ref<Engine::Material> m_Material;
    const char* m_ProfilerTag = "TAA Pass";
};

/// Temporal anti-aliasing for the main camera: the camera-setting and blending passes, with a jitter taken at each
/// enabling.
class TAAFeature final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<TAAFeature>& type);

    void UpdateTAAData(const Engine::Camera* camera, TAAData& data, float spread);

    const std::shared_ptr<TAAData>& Data() const { return TaaData; }
    TAAPass* Pass() const { return m_TAAPass.get(); }
    CameraSettingPass* SettingPass() const { return m_cameraSettingPass.get(); }

private:
    void OnEnable() override;
    void OnDisable() override;

    std::shared_ptr<CameraSettingPass> m_cameraSettingPass;
    std::shared_ptr<TAAPass> m_TAAPass;
    std::shared_ptr<TAAData> TaaData;
    Engine::Matrix4x4 previewView{0.0f};
    Engine::Matrix4x4 previewProj{0.0f};
};

/// Features-profile row of the camera-setting pass.
class CameraSettingPassSetting final : public SrpEngine::SrpFeaturesComponent {
public:
    static void Describe(Engine::TypeBuilder<CameraSettingPassSetting>& type);
};

}  // namespace Game
