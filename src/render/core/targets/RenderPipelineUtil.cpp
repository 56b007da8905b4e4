/*
 * Builds the settings for drawing a camera's renderers, culls its scene, picks the main light and
 * copies a target to the screen. CreateDrawingSettings chooses shader passes and sorting,
 * CreateFilteringSettings chooses which renderers qualify, and DrawRenderers takes both. The
 * context's culling results, main light index and additional light count must be filled in before
 * that, because the settings copy from them or the draw reads them. RenderObjects takes this path
 * for the opaque and the transparent queues, with the sky between.
 */
#include "render/core/targets/RenderPipelineUtil.h"

#include "engine/base/Log.h"
#include "engine/base/Service.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/scene/Transform.h"
#include "render/core/passes/PipelineShadowSetting.h"
#include "render/core/pipeline/Features.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/pipeline/PipelineSettings.h"
#include "render/core/quality/PipelineQualitySetting.h"
#include "render/core/targets/RenderTarget.h"

namespace SrpEngine {
namespace {

// Per-object data, as the engine's bits name them.
constexpr int kLightProbe = 1;
constexpr int kReflectionProbes = 2;
constexpr int kLightmaps = 8;
constexpr int kLightData = 16;
constexpr int kOcclusionProbe = 64;
constexpr int kLightIndices = 128;

// A missing quality setting, a UI camera or useHighQualityLevel counts as Perfect and gives all
// three limit bits, 32 + 64 + 128 = 0xE0. Good loses the 32 bit (0xC0), Normal keeps only 128
// (0x80), and any other level adds nothing.
uint32_t QualityBits(const PipelineContext& context) {
    const PipelineQualitySetting* quality = context.quality;
    if (!quality || quality->qualityLevel == SRPQualityLevel::Perfect || context.isUIcamera ||
        context.isUISceneCamera || quality->useHighQualityLevel) {
        return 0xE0;
    }
    switch (quality->qualityLevel) {
        case SRPQualityLevel::Normal:
            return 0x80;
        case SRPQualityLevel::Good:
            return 0xC0;
        default:
            return 0;
    }
}

Engine::DrawingSettings MakeDrawing(const PipelineContext& context, std::span<const int> tags,
                                    Engine::SortingCriteria sortingCriteria) {
    Engine::DrawingSettings drawing;
    if (tags.empty()) {
        Engine::Log::Error("CreateDrawingSettings Error!");
        // DrawRenderers tests for a pass count of zero and skips the draw, so callers can pass
        // these settings on without a check.
        drawing.passCount = 0;
        return drawing;
    }
    RenderPipelineUtil::TryGetOptimizeSortingCriteria(context, sortingCriteria);
    drawing.sortingCriteria = sortingCriteria;
    if (context.camera) {
        drawing.cameraPosition = context.camera->GetTransform().Position();
        drawing.cameraForward = context.camera->GetTransform().Forward();
    }
    drawing.passCount = 0;
    for (const int tag : tags) {
        // Tags beyond kMaxPasses are dropped without a message; the check keeps the write below
        // inside passTags.
        if (drawing.passCount >= Engine::DrawingSettings::kMaxPasses) {
            break;
        }
        drawing.passTags[static_cast<size_t>(drawing.passCount++)] = tag;
    }
    drawing.mainLightIndex = context.mainLightIndex;
    drawing.enableDynamicBatching = true;
    drawing.enableInstancing = context.cameraTag != CameraTag::PreviewCamera;
    // The bits add up to 1 + 2 + 8 + 16 + 64 = 91. Light indices are requested only when
    // additional lights exist, which makes it 219.
    drawing.perObjectData = kLightProbe | kReflectionProbes | kLightmaps | kLightData | kOcclusionProbe;
    if (context.additionalLightCount > 0) {
        drawing.perObjectData |= kLightIndices;
    }
    return drawing;
}

}  // namespace

Engine::FilteringSettings RenderPipelineUtil::CreateFilteringSettings(const PipelineContext& context,
                                                                      const Engine::RenderQueueRange& renderQueueRange,
                                                                      int layerMask, uint32_t renderingLayerMask) {
    Engine::FilteringSettings filtering;
    filtering.renderQueueRange = renderQueueRange;
    filtering.layerMask = layerMask;
    filtering.renderingLayerMask = renderingLayerMask;
    // Either bit of DefaultMask (1 or 8) brings in the quality bits. At Good, 9 becomes 9 + 192 =
    // 201; at Perfect it becomes 9 + 224 = 233, the VisibleMask. A mask with neither bit, such as
    // ShadowCaster (4), passes unchanged at every quality level.
    if ((renderingLayerMask & RenderingLayerMasks::DefaultMask) != 0) {
        filtering.renderingLayerMask |= QualityBits(context);
    }
    filtering.excludeMotionVectorObjects = false;
    return filtering;
}

Engine::DrawingSettings RenderPipelineUtil::CreateDrawingSettings(const PipelineContext& context,
                                                                  std::span<const int> shaderTagIdList,
                                                                  Engine::SortingCriteria sortingCriteria) {
    return MakeDrawing(context, shaderTagIdList, sortingCriteria);
}

const ShaderTagIds& ShaderTagIds::Get() {
    struct Holder {
        // Filled by position, so the order must match the member order in the header. All members
        // are int, so the compiler does not notice a swap.
        ShaderTagIds ids{Engine::PropertyId("SRPDefaultUnlit"), Engine::PropertyId("DepthOnly"),
                         Engine::PropertyId("DepthOnly_Mid"),   Engine::PropertyId("BaseOnly"),
                         Engine::PropertyId("Forward"),         Engine::PropertyId("Forward_Mid")};
    };
    return Engine::Service<Holder>().ids;
}

const ShaderProperties& ShaderProperties::Get() {
    struct Holder {
        ShaderProperties ids{Engine::PropertyId("_ZWrite"), Engine::PropertyId("_ZTest"),
                             Engine::PropertyId("_MainTex"), Engine::PropertyId(ShaderKeywordStrings::OffAlphaTest),
                             Engine::PropertyId(ShaderKeywordStrings::LinearToSRGBConversion)};
    };
    return Engine::Service<Holder>().ids;
}

void RenderPipelineUtil::TryGetOptimizeSortingCriteria(const PipelineContext& context,
                                                       Engine::SortingCriteria& sortingCriteria) {
    if (!context.optimize || !context.optimize->sortSettting.useSortOptimize) {
        return;
    }
    // Only the two common criteria are replaced; a caller's special order passes through. The else
    // keeps a transparent setting of CommonOpaque from being replaced a second time.
    if (sortingCriteria == Engine::SortingCriteria::CommonTransparent) {
        sortingCriteria = context.optimize->sortSettting.transparentSortingCriteria;
    } else if (sortingCriteria == Engine::SortingCriteria::CommonOpaque) {
        sortingCriteria = context.optimize->sortSettting.opaqueSortingCriteria;
    }
}

Engine::CullingResults* RenderPipelineUtil::GetCullingResults(PipelineContext& context, bool isSimpleCull) {
    if (!context.camera || !context.context) {
        return nullptr;
    }
    Engine::ScriptableCullingParameters parameters;
    if (!Engine::CullingSystem::TryGetCullingParameters(*context.camera, parameters)) {
        return nullptr;
    }
    if (context.shadowSetting) {
        parameters.shadowDistance = context.shadowSetting->shadowDistance;
    }
    // A simple cull skips lights and shadow casters even when shadows are supported. A full cull
    // leaves the light setting alone and drops casters only when shadows are absent or
    // unsupported.
    if (isSimpleCull) {
        parameters.cullLights = false;
        parameters.cullShadowCasters = false;
    } else if (!context.shadowSetting || !context.shadowSetting->isSupportShadow) {
        parameters.cullShadowCasters = false;
    }
    // The result is not stored in the context here; the caller has to put it in cullingResults
    // before DrawRenderers can use it.
    return &context.context->Cull(parameters);
}

// Returns an index into visibleLights, or -1 for none. The scene's sun wins at once if it is
// visible and directional, whatever its intensity; otherwise the brightest directional light does.
// Ties keep the earlier light, so intensities 1, 2, 2 give index 1, and a light of intensity 0 is
// not chosen by brightness.
int RenderPipelineUtil::GetMainLightIndex(const PipelineContext& context) {
    if (!context.visibleLights) {
        return -1;
    }
    const Engine::Ref<Engine::Light>& sun = Engine::Service<Engine::RenderSettings>().sun;
    int chosen = -1;
    float brightest = 0.0f;
    const auto& lights = *context.visibleLights;
    for (size_t index = 0; index < lights.size(); ++index) {
        const Engine::Light* light = lights[index].light.Get();
        if (!light || light->type != Engine::LightType::Directional) {
            continue;
        }
        if (sun && sun.Get() == light) {
            return static_cast<int>(index);
        }
        if (light->intensity > brightest) {
            brightest = light->intensity;
            chosen = static_cast<int>(index);
        }
    }
    return chosen;
}

void RenderPipelineUtil::SetKeyword(PipelineContext& context, std::string_view cmdName, int keywordId, bool value) {
    auto cmd = Engine::CommandBufferPool::Get(cmdName);
    cmd->SetShaderKeyword(keywordId, value);
    // Without a render context the keyword change is never executed, but the buffer still goes
    // back to the pool.
    if (context.context) {
        cmd->Execute(*context.context);
    }
    Engine::CommandBufferPool::Release(cmd);
}

void RenderPipelineUtil::BlitToBackBuffer(PipelineContext& context, Engine::CommandBuffer& cmd,
                                          const Engine::RenderTargetIdentifier& colorRT,
                                          const Engine::Ref<Engine::Material>& material) {
    // The back buffer holds the same encoding as the targets, so no conversion is asked for on the way.
    cmd.SetShaderKeyword(ShaderProperties::Get().LinearToSRGBConversion, false);
    // Old colour is not asked for, and depth is neither loaded nor kept, so later code must not
    // count on what the back buffer held before. While optimising is off, both are still loaded
    // and stored.
    RenderTarget::WrapperTarget(cmd, Engine::RenderTargetIdentifier::CameraTarget(),
                                RenderBufferAction(RenderBufferType::Color, RenderBufferActionType::NoLoad_Store),
                                Engine::RenderTargetIdentifier::CameraTarget(),
                                RenderBufferAction(RenderBufferType::Depth, RenderBufferActionType::NoLoad_NoStore));
    BlitInDrawMesh(context, cmd, colorRT, material);
}

void RenderPipelineUtil::BlitInDrawMesh(PipelineContext& context, Engine::CommandBuffer& cmd,
                                        const Engine::RenderTargetIdentifier& colorRT,
                                        const Engine::Ref<Engine::Material>& material) {
    // A texture goes to the draw alone: as a global it would also reach every later material without its own.
    struct BlitBlock {
        Engine::PropertySheet sheet;
    };
    Engine::PropertySheet* block = nullptr;
    if (colorRT.texture) {
        block = &Engine::Service<BlitBlock>().sheet;
        block->SetTexture(ShaderProperties::Get().MainTex, colorRT.texture);
    } else {
        cmd.SetGlobalTexture(ShaderProperties::Get().MainTex, colorRT);
    }
    // With identity matrices the quad's corners at -1 and 1 are already clip-space positions, so
    // it fills the viewport wherever the camera stands.
    cmd.SetViewProjectionMatrices(Engine::Matrix4x4(1.0f), Engine::Matrix4x4(1.0f));
    if (context.camera) {
        cmd.SetViewport(context.camera->PixelRect());
    }
    cmd.DrawMesh(RenderingUtils::fullscreenMesh(), Engine::Matrix4x4(1.0f), material, 0, 0, block);
    // Puts the camera's matrices back, or later draws would inherit the identity ones. The
    // viewport stays at the camera's rectangle, and without a camera the identity matrices remain
    // set.
    if (context.camera) {
        cmd.SetViewProjectionMatrices(context.camera->WorldToCameraMatrix(), context.camera->ProjectionMatrix());
    }
    // Everything recorded in the buffer so far runs here, including the target binding and keyword
    // from BlitToBackBuffer, so that method needs no execute of its own.
    if (context.context) {
        cmd.Execute(*context.context);
    }
}

// Matters after a blit whose identifier carries no texture, since the other path leaves the global
// alone. Call it after the blit's buffer has executed, or the recorded global would be set again
// afterwards.
void RenderPipelineUtil::ResetBlitSource() {
    Engine::Shader::Globals().SetTexture(ShaderProperties::Get().MainTex, nullptr);
}

void RenderPipelineUtil::DrawRenderers(PipelineContext& context, const Engine::DrawingSettings& drawing,
                                       const Engine::FilteringSettings& filtering,
                                       const Engine::RenderStateBlock* stateBlock) {
    if (!context.context || !context.cullingResults || drawing.passCount == 0) {
        return;
    }
    // A state block that does not override depth is treated like no block at all.
    if (stateBlock && stateBlock->overrideDepth) {
        context.context->DrawRenderersWithState(*context.cullingResults, drawing, filtering, *stateBlock);
    } else {
        context.context->DrawRenderers(*context.cullingResults, drawing, filtering);
    }
}

const Engine::Ref<Engine::Mesh>& RenderingUtils::fullscreenMesh() {
    struct FullscreenMesh {
        Engine::Ref<Engine::Mesh> mesh;
    };
    FullscreenMesh& shared = Engine::Service<FullscreenMesh>();
    if (!shared.mesh) {
        shared.mesh = Engine::Create<Engine::Mesh>();
        shared.mesh->SetName("Fullscreen Quad");
        // The vertices run bottom left, top left, bottom right, top right, and the UVs follow the
        // same order from 0 to 1. The two triangles share the diagonal between vertices 1 and 2.
        shared.mesh->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, -1, 0}, {1, 1, 0}});
        shared.mesh->SetUVs(0, {{0, 0}, {0, 1}, {1, 0}, {1, 1}});
        shared.mesh->SetTriangles({0, 1, 2, 2, 1, 3}, 0);
        shared.mesh->UploadMeshData(true);
    }
    return shared.mesh;
}

// Forward becomes pass 0 and SRPDefaultUnlit pass 1. The list is public: if it is emptied, each
// draw logs an error and draws nothing.
RenderObjects::RenderObjects() : shaderTagIdList{ShaderTagIds::Get().Forward, ShaderTagIds::Get().SRPDefaultUnlit} {}

// The sky follows the opaque draw so that it need only show where nothing solid was drawn, and
// precedes the transparent one so that blending finds it behind.
void RenderObjects::Render(PipelineContext& context) {
    DrawOpaque(context);
    DrawSkybox(context);
    DrawTransparent(context);
}

void RenderObjects::DrawOpaque(PipelineContext& context) {
    RenderPipelineUtil::DrawRenderers(
        context,
        RenderPipelineUtil::CreateDrawingSettings(context, shaderTagIdList, Engine::SortingCriteria::CommonOpaque),
        RenderPipelineUtil::CreateFilteringSettings(context, RenderQueues::kOpaque, cullingMask,
                                                    RenderingLayerMasks::DefaultMask));
}

void RenderObjects::DrawTransparent(PipelineContext& context) {
    RenderPipelineUtil::DrawRenderers(
        context,
        RenderPipelineUtil::CreateDrawingSettings(context, shaderTagIdList, Engine::SortingCriteria::CommonTransparent),
        RenderPipelineUtil::CreateFilteringSettings(context, RenderQueues::kTransparent, cullingMask,
                                                    RenderingLayerMasks::DefaultMask));
}

void RenderObjects::DrawSkybox(PipelineContext& context) {
    if (!context.camera || !context.context) {
        return;
    }
    // An override skybox is drawn whatever the camera's clear flags say; the engine's own sky
    // needs the Skybox flag.
    if (ISkybox* skybox = Features::Instance().GetOVerrideSkybox()) {
        skybox->Draw(context);
    } else if (context.camera->clearFlags == Engine::CameraClearFlags::Skybox) {
        context.context->DrawSkybox(*context.camera);
    }
}

}  // namespace SrpEngine
