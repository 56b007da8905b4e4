#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "engine/graphics/CommandBuffer.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/RenderContext.h"
#include "render/core/pipeline/PipelineTypes.h"

namespace SrpEngine {

/// Bits of a renderer's rendering-layer mask, as the art marks them.
enum class RenderingLayerMask : uint32_t {
    Default = 1,
    Reflection = 2,
    ShadowCaster = 4,
    DefaultMidLod = 8,
    Distort = 16,
    DefaultLimitInPQ = 32,   ///< Drawn only at Perfect.
    DefaultLimitInGQ = 64,   ///< Drawn at Perfect and Good.
    DefaultLimitInNQ = 128,  ///< Drawn at every level but Low.
    PVSEditorInVisible = 256,
};

struct RenderingLayerMasks {
    static constexpr uint32_t DefaultMask = 9;
    static constexpr uint32_t VisibleMask = 233;
};

struct ShaderKeywordStrings {
    static constexpr std::string_view MainLightShadows = "_MAIN_LIGHT_SHADOWS";
    static constexpr std::string_view MainLightShadowCascades = "_MAIN_LIGHT_SHADOWS_CASCADE";
    static constexpr std::string_view MainLightShadowScreen = "_MAIN_LIGHT_SHADOWS_SCREEN";
    static constexpr std::string_view SoftShadows = "_SHADOWS_SOFT";
    static constexpr std::string_view AdditionalLightsPixel = "_ADDITIONAL_LIGHTS";
    static constexpr std::string_view MixedLightingSubtractive = "_MIXED_LIGHTING_SUBTRACTIVE";
    static constexpr std::string_view LinearToSRGBConversion = "_LINEAR_TO_SRGB_CONVERSION";
    static constexpr std::string_view OffAlphaTest = "_OFF_ALPHA_TEST";
};

struct ShaderPassName {
    static constexpr std::string_view Forward = "Forward";
    static constexpr std::string_view Forward_Mid = "Forward_Mid";
    static constexpr std::string_view Forward_Low = "Forward_Low";
    static constexpr std::string_view DepthOnly = "DepthOnly";
    static constexpr std::string_view DepthOnly_Mid = "DepthOnly_Mid";
    static constexpr std::string_view DepthOnly_Low = "DepthOnly_Low";
};

struct ComputeParamNames {
    static constexpr std::string_view DestTex = "_DestTex";
    static constexpr std::string_view SourceTex = "_SourceTex";
};

/// The shader tags that draws select passes by, and the names that the pipeline sets every frame, interned once
/// per run so that no frame hashes a name.
struct ShaderTagIds {
    static const ShaderTagIds& Get();

    int SRPDefaultUnlit;
    int DepthOnly;
    int DepthOnly_Mid;
    int BaseOnly;
    int Forward;
    int Forward_Mid;
};

struct ShaderProperties {
    static const ShaderProperties& Get();

    int ZWrite;
    int ZTest;
    int MainTex;
    int OffAlphaTest;            ///< The keyword.
    int LinearToSRGBConversion;  ///< The keyword.
};

/// The render-queue ranges that every draw uses.
struct RenderQueues {
    static constexpr Engine::RenderQueueRange kOpaque{0, 2500};
    static constexpr Engine::RenderQueueRange kOpaqueNoAlphaTest{1000, 2449};
    static constexpr Engine::RenderQueueRange kAlphaTest{2450, 2500};
    static constexpr Engine::RenderQueueRange kTransparent{2501, 5000};
};

/// What every pass shares when it draws: drawing and filtering settings (with the quality rule on rendering-layer
/// bits, which is how the quality levels decide what is drawn at all), the cull, the main light, keywords, and
/// the copy of a target to the screen.
class RenderPipelineUtil {
public:
    static Engine::FilteringSettings CreateFilteringSettings(const PipelineContext& context,
                                                             const Engine::RenderQueueRange& renderQueueRange,
                                                             int layerMask, uint32_t renderingLayerMask);
    /// The tags are interned ids, the first one pass 0. An empty list is logged and gives settings that draw
    /// nothing.
    static Engine::DrawingSettings CreateDrawingSettings(const PipelineContext& context,
                                                         std::span<const int> shaderTagIdList,
                                                         Engine::SortingCriteria sortingCriteria);
    static void TryGetOptimizeSortingCriteria(const PipelineContext& context, Engine::SortingCriteria& sortingCriteria);
    /// Null when the camera cannot draw.
    static Engine::CullingResults* GetCullingResults(PipelineContext& context, bool isSimpleCull);
    static int GetMainLightIndex(const PipelineContext& context);
    static void SetKeyword(PipelineContext& context, std::string_view cmdName, int keywordId, bool value);
    static void BlitToBackBuffer(PipelineContext& context, Engine::CommandBuffer& cmd,
                                 const Engine::RenderTargetIdentifier& colorRT,
                                 const Engine::Ref<Engine::Material>& material);
    static void BlitInDrawMesh(PipelineContext& context, Engine::CommandBuffer& cmd,
                               const Engine::RenderTargetIdentifier& colorRT,
                               const Engine::Ref<Engine::Material>& material);
    /// A blit leaves its source as the global "_MainTex", where every later material without a texture of its own
    /// would read it; this puts the shaders' defaults back. Work is immediate, so it takes effect at once.
    static void ResetBlitSource();
    /// Draws the context's culling results with a depth state that overrides the materials'.
    static void DrawRenderers(PipelineContext& context, const Engine::DrawingSettings& drawing,
                              const Engine::FilteringSettings& filtering,
                              const Engine::RenderStateBlock* stateBlock = nullptr);
};

/// The full-screen quad, made once and kept.
class RenderingUtils {
public:
    static const Engine::Ref<Engine::Mesh>& fullscreenMesh();
};

/// A draw feature configured in code: draws the camera's renderers of some layers again, with the sky between.
class RenderObjects : public IFeature {
public:
    RenderObjects();

    void Execute(PassEvent /*passEvent*/, PipelineContext& context) override { Render(context); }
    void Execute(ProcessStep /*processStep*/, PipelineContext& /*context*/) override {}
    virtual void Render(PipelineContext& context);
    virtual void DrawSkybox(PipelineContext& context);
    virtual void DrawOpaque(PipelineContext& context);
    virtual void DrawTransparent(PipelineContext& context);
    AttributeFlag GetAttributeFlag(PipelineContext& /*context*/) override { return AttributeFlag::None; }

    int cullingMask = -1;
    std::vector<int> shaderTagIdList;  ///< Interned tags.
};

}  // namespace SrpEngine
