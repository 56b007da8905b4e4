#pragma once

#include <array>
#include <vector>

#include "engine/graphics/Culling.h"
#include "engine/graphics/RenderTexture.h"
#include "render/core/passes/ShadowUtils.h"
#include "render/core/pipeline/PipelineSteps.h"

namespace Engine {
class Camera;
class CommandBuffer;
}  // namespace Engine

namespace SrpEngine {

/// The cascades of one frame's main-light shadow.
struct CSMData {
    /// One world-to-shadow matrix per cascade, and one for points beyond the last.
    std::vector<Engine::Matrix4x4> mainLightShadowMatrices = std::vector<Engine::Matrix4x4>(5);
    std::array<ShadowSliceData, 4> slicesDatas;
    /// Each cascade's culling sphere: centre and radius.
    std::vector<Engine::Vector4> cascadeSplitDistances = std::vector<Engine::Vector4>(4);
};

/// The main directional light's cascaded shadow: renders up to four cascades into one atlas for the first camera of
/// each frame, and publishes the receivers' constants and keywords. With the screen-space option the lit shaders do
/// not sample it; one full-screen pass after the opaque stage darkens the picture instead.
class MainShadowmap final : public IShadowStep {
public:
    static constexpr int k_ShadowmapBufferBits = 16;

    /// The shader property and keyword ids, interned once per runtime.
    struct ConstantBuffer {
        ConstantBuffer();

        int _WorldToShadow;
        int _ShadowParams;
        std::array<int, 4> _CascadeShadowSplitSpheres;
        int _CascadeShadowSplitSphereRadii;
        std::array<int, 4> _ShadowOffset;
        int _ShadowmapSize;
        int _ScreenShadowIntensity;
        int _ScreenShadowColor;
        int _ScreenShadowInvVP;
        int _MainLightShadowmapTexture;
        int _ShadowBias;
        int _LightDirection;
        int MainLightShadows;
        int MainLightShadowCascades;
        int MainLightShadowScreen;
        int SoftShadows;
    };

    MainShadowmap();
    ~MainShadowmap() override;
    MainShadowmap(const MainShadowmap&) = delete;
    MainShadowmap& operator=(const MainShadowmap&) = delete;

    /// The instance that the forward renderer made, or null.
    static MainShadowmap* Impl();
    static const ConstantBuffer& Ids();

    void Execute(ProcessStep processStep, PipelineContext& context) override;
    AttributeFlag GetAttributeFlag(PipelineContext& context) override;
    /// After the depth-map copy: darkens the opaque picture, for the camera that drew this frame's shadows only.
    void ResolveScreenSpaceShadow(PipelineContext& context) override;

    const Engine::Ref<Engine::RenderTexture>& Shadowmap() const { return shadowmap; }
    const CSMData& Cascades() const { return csmData; }
    bool IsUseScreenShadow() const { return isUseScreenShadow; }

private:
    static bool IsShadowCamera(const PipelineContext& context);
    void ClearShadows(PipelineContext& context);
    bool CalcShadowIsOpening(PipelineContext& context);
    bool ExtractDirectionalLightMatrix(PipelineContext& context);
    void RenderCSM(PipelineContext& context);
    void SetupReceiverConstants(Engine::CommandBuffer& buffer, PipelineContext& context);
    void ReleaseShadowmap();

    int shadowmapWidth = 0;
    int shadowmapHeight = 0;
    int cascadeCount = 1;
    int tileResolution = 0;
    Engine::Ref<Engine::RenderTexture> shadowmap;
    CSMData csmData;
    std::array<Engine::ShadowSplitData, 4> splits;
    bool isUseScreenShadow = false;
    /// The camera that drew the shadows of this frame; a reference, so that a camera made later at the same
    /// address is not taken for it.
    Engine::Ref<Engine::Camera> shadowCamera;
};

}  // namespace SrpEngine
