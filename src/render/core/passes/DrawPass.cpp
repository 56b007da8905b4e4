/*
 * Draws a camera's geometry in the CamerRender step: an opaque stage chosen by the camera's tag,
 * then a transparent stage common to all tags. The full opaque stage can lay down depth first and
 * then shade with an equal depth test, and can split objects between normal and mid-detail shaders
 * by rendering layer. The depth copy, the screen-space shadow and the feature events are called at
 * fixed points between the draws, because they read what was drawn before them. Shader tag lists
 * are refreshed before a camera is drawn. Transparents may go through a smaller target that is
 * blended back.
 */
#include "render/core/passes/DrawPass.h"

#include <algorithm>
#include <array>

#include "engine/base/Service.h"
#include "engine/graphics/Camera.h"
#include "render/core/pipeline/Cameras.h"
#include "render/core/pipeline/Features.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/pipeline/PipelineResources.h"
#include "render/core/pipeline/PipelineSettings.h"
#include "render/core/pipeline/Profilings.h"
#include "render/core/quality/PipelineQualitySetting.h"
#include "render/core/targets/RenderPipelineUtil.h"
#include "render/core/targets/RenderTextures.h"

namespace SrpEngine {
namespace {

// The three layer masks decide which detail level a draw covers. When normal and mid-detail
// objects are drawn separately, the two single-layer masks keep an object of one layer out of the
// other's draw.
constexpr uint32_t kBothLods = RenderingLayerMasks::DefaultMask;
constexpr uint32_t kDefaultOnly = static_cast<uint32_t>(RenderingLayerMask::Default);
constexpr uint32_t kMidLodOnly = static_cast<uint32_t>(RenderingLayerMask::DefaultMidLod);
constexpr uint8_t kDepthEqual = 3;

/// The optimisation switches that the draws read; all off without a settings object.
struct Switches {
    PreZSetting preZSetting;
    bool useForwardMidLod = false;
    bool forceUseShaderMid = false;
    bool forceRenderUIOpaque = false;
};

Switches Optimize(const PipelineContext& context) {
    if (!context.optimize) {
        return {};
    }
    const PipelineOptimizeSetting& optimize = *context.optimize;
    return {optimize.preZSetting, optimize.useForwardMidLod, optimize.forceUseShaderMid, optimize.forceRenderUIOpaque};
}

// Looked up at each use and may be null, in which case the world's terrain, instances and clusters
// are skipped.
IWorldDrawing* World() {
    return Engine::Service<PipelineStepProviders>().worldDrawing;
}

}  // namespace

// Both lists start with the same built-in tags. Their count is remembered so that a later update
// can strip the extras and keep the built-ins.
DrawPass::ShaderTagItem::ShaderTagItem(std::span<const int> names)
    : tagIdList(names.begin(), names.end()), uiTagIdList(names.begin(), names.end()), originalTagCount(names.size()) {}

// Rebuilds the lists from the built-in tags, so repeated calls don't pile up extras. The UI list
// is the normal list plus the UI names not yet in it: built-ins {A, B}, extra {C} and UI extras
// {B, D} give {A, B, C} and {A, B, C, D}.
void DrawPass::ShaderTagItem::UpdateExtraShaderTag(std::span<const int> extra, std::span<const int> extraUI) {
    tagIdList.resize(originalTagCount);
    tagIdList.insert(tagIdList.end(), extra.begin(), extra.end());
    uiTagIdList = tagIdList;
    for (const int name : extraUI) {
        if (std::find(uiTagIdList.begin(), uiTagIdList.end(), name) == uiTagIdList.end()) {
            uiTagIdList.push_back(name);
        }
    }
}

// The depth, shadow and culling steps may each be null; every use checks first.
DrawPass::DrawPass(IDepthMapStep* depthMap, IShadowStep* mainShadowmap, ICullingStep* cullings)
    : depthOnlyTagItem(std::array{ShaderTagIds::Get().DepthOnly}),
      depthOnlyMidTagItem(std::array{ShaderTagIds::Get().DepthOnly_Mid}),
      shaderTagTagItem(std::array{ShaderTagIds::Get().Forward, ShaderTagIds::Get().SRPDefaultUnlit}),
      shaderMidTagTagItem(std::array{ShaderTagIds::Get().Forward_Mid}),
      depthMap(depthMap),
      mainShadowmap(mainShadowmap),
      cullings(cullings),
      opaqueNoAlpahTestQueue(RenderQueues::kOpaqueNoAlphaTest),
      alphaTestQueue(RenderQueues::kAlphaTest) {
    UpdateExtraShaderTag();
    rtColorHandle.Init("_TransparentTexture");
    rtDepthHandle.Init("_TransparentTextureDepth");
    // After a depth pre-pass the nearest depth is already in the buffer, so shading tests for
    // equality and writes no depth: hidden pixels fail the test and aren't shaded.
    preZStateBlock.overrideDepth = true;
    preZStateBlock.depthWrite = false;
    preZStateBlock.depthTest = kDepthEqual;
}

void DrawPass::UpdateExtraShaderTag() {
    const ExtraPassNames* names = Engine::Service<PipelineStepProviders>().extraShaderTags;
    const int session = names ? names->session : 0;
    // The session number stands for the content of the names, so a provider that changes its lists
    // must change the number too, or the old tags stay in use. An unchanged number makes the call
    // cheap enough to repeat for each camera.
    if (session == extraShaderTagSession) {
        return;
    }
    extraShaderTagSession = session;
    const std::span<const int> extra = names ? std::span<const int>(names->extra) : std::span<const int>();
    const std::span<const int> extraUI = names ? std::span<const int>(names->extraUI) : std::span<const int>();
    depthOnlyTagItem.UpdateExtraShaderTag(extra, extraUI);
    depthOnlyMidTagItem.UpdateExtraShaderTag(extra, extraUI);
    shaderTagTagItem.UpdateExtraShaderTag(extra, extraUI);
    shaderMidTagTagItem.UpdateExtraShaderTag(extra, extraUI);
}

// Requests the intermediate target when something is drawn below full size. For the main camera, a
// transparent resolution below the main one is enough, since the low-resolution path reads the
// intermediate depth and blends into the intermediate colour.
AttributeFlag DrawPass::GetAttributeFlag(PipelineContext& context) {
    if (!context.quality) {
        return AttributeFlag::None;
    }
    const PipelineQualitySetting& quality = *context.quality;
    if (context.isMainCamera &&
        (static_cast<int>(quality.mainCameraTransparentResolution) < static_cast<int>(quality.mainCameraResolution) ||
         quality.mainCameraResolution != RtDimensionSize::Full)) {
        return AttributeFlag::Intermediate;
    }
    if (context.isUIcamera && quality.uiCameraResolution != RtDimensionSize::Full) {
        return AttributeFlag::Intermediate;
    }
    return AttributeFlag::None;
}

void DrawPass::Execute(ProcessStep processStep, PipelineContext& context) {
    if (processStep == ProcessStep::CamerRender && context.camera) {
        DrawCamera(context);
    }
}

void DrawPass::Draw(PipelineContext& context, std::span<const int> tags, Engine::SortingCriteria sort,
                    const Engine::RenderQueueRange& queues, uint32_t renderingLayers,
                    const Engine::RenderStateBlock* state, bool noPerObjectData) {
    Engine::DrawingSettings drawing = RenderPipelineUtil::CreateDrawingSettings(context, tags, sort);
    if (noPerObjectData) {
        drawing.perObjectData = 0;
    }
    const Engine::FilteringSettings filtering =
        RenderPipelineUtil::CreateFilteringSettings(context, queues, context.camera->cullingMask, renderingLayers);
    RenderPipelineUtil::DrawRenderers(context, drawing, filtering, state);
}

// Calls to the steps and features follow the drawing order. A UI scene camera gets a single opaque
// draw without pre-pass, skybox or world; a UI camera gets opaques only on request; any other tag
// gets the full opaque stage.
void DrawPass::DrawCamera(PipelineContext& context) {
    UpdateExtraShaderTag();
    if (RenderTarget* targets = RenderTarget::Instance()) {
        // Registers this pass for the final blit on every camera, before anything is drawn.
        targets->SetFinalBlit(this);
    }
    Features& features = Features::Instance();
    switch (context.cameraTag) {
        case CameraTag::UISceneCamera:
            Draw(context, shaderTagTagItem.TagIdList(), Engine::SortingCriteria::CommonOpaque, RenderQueues::kOpaque,
                 kBothLods);
            features.Execute(PassEvent::AfterRenderingOpaques, context);
            if (depthMap) {
                depthMap->CopyDepthMap(context);
            }
            break;
        case CameraTag::UICamera:
            // Uses the transparent sorting order although the queue is the opaque one, so these
            // elements are ordered the way the UI's transparents are.
            if (Optimize(context).forceRenderUIOpaque) {
                Draw(context, shaderTagTagItem.UITagIdList(), Engine::SortingCriteria::CommonTransparent,
                     RenderQueues::kOpaque, kBothLods);
            }
            break;
        default:
            DrawFullOpaque(context);
            break;
    }
    DrawTransparentStage(context);
}

// Picks the equal test only for queues that the pre-pass has covered. With onlyAlphaTest set,
// plain opaques have no depth laid down, so an equal test would reject them; they get the default
// state, while alpha-tested ones get the equal test.
const Engine::RenderStateBlock* DrawPass::OpaqueState(const PipelineContext& context, bool alphaTest) const {
    const PreZSetting preZ = Optimize(context).preZSetting;
    return preZ.usePreZ && (alphaTest || !preZ.onlyAlphaTest) ? &preZStateBlock : &defaultRenderStateBlock;
}

// The order matters: pre-pass, shading, skybox and world, then the depth copy, the shadow resolve
// and the feature event.
void DrawPass::DrawFullOpaque(PipelineContext& context) {
    const Switches optimize = Optimize(context);
    const bool usePreZ = optimize.preZSetting.usePreZ;
    const bool midLod = optimize.useForwardMidLod;
    const bool forceMid = optimize.forceUseShaderMid;
    IWorldDrawing* world = World();
    if (world) {
        world->PreDrawTerrain(context);
    }
    // Must agree with OpaqueState: the queues drawn here are the ones later shaded with the equal
    // test.
    const Engine::RenderQueueRange preZQueues =
        optimize.preZSetting.onlyAlphaTest ? alphaTestQueue : RenderQueues::kOpaque;
    if (usePreZ) {
        // With mid detail on, each layer is drawn with its own depth tag, so both layers have
        // depth before shading starts.
        Draw(context, depthOnlyTagItem.TagIdList(), Engine::SortingCriteria::CommonOpaque, preZQueues,
             midLod ? kDefaultOnly : kBothLods, nullptr, true);
        if (midLod) {
            Draw(context, depthOnlyMidTagItem.TagIdList(), Engine::SortingCriteria::CommonOpaque, preZQueues,
                 kMidLodOnly, nullptr, true);
        }
    }
    // With mid detail on and not forced, the main draw covers the default layer and a second draw
    // the mid layer. When the mid shader is forced, one draw with the mid tags covers both layers.
    // With both switches off, one draw with the normal tags does.
    const uint32_t mainLayers = !midLod || forceMid ? kBothLods : kDefaultOnly;
    const std::vector<int>& mainTags = forceMid ? shaderMidTagTagItem.TagIdList() : shaderTagTagItem.TagIdList();
    const bool midDraws = midLod && !forceMid;
    // Plain opaques go first and alpha-tested ones second, which also lets the keyword below be
    // switched on between them without touching the plain ones.
    for (const bool alphaTest : {false, true}) {
        const Engine::RenderQueueRange& queues = alphaTest ? alphaTestQueue : opaqueNoAlpahTestQueue;
        if (alphaTest && usePreZ) {
            // Alpha-tested objects are always in the pre-pass when it runs, so their shading
            // relies on the equal depth test, and the keyword is on for the main and the mid draw
            // alike.
            RenderPipelineUtil::SetKeyword(context, "OffAlphaTest(On)", ShaderProperties::Get().OffAlphaTest, true);
        }
        Draw(context, mainTags, Engine::SortingCriteria::CommonOpaque, queues, mainLayers,
             OpaqueState(context, alphaTest));
        if (midDraws) {
            Draw(context, shaderMidTagTagItem.TagIdList(), Engine::SortingCriteria::CommonOpaque, queues, kMidLodOnly,
                 OpaqueState(context, alphaTest));
        }
    }
    if (usePreZ) {
        // The keyword is global to the draws that follow, so it is switched off before the skybox,
        // the world and the transparents.
        RenderPipelineUtil::SetKeyword(context, "OffAlphaTest(On)", ShaderProperties::Get().OffAlphaTest, false);
    }
    DrawSkybox(context);
    if (world) {
        {
            ProfilingScope sample("GPUInstances", ProfilingLevel::Level2);
            world->DrawInstances(context);
        }
        {
            ProfilingScope sample("Clusters", ProfilingLevel::Level2);
            world->DrawClusters(context);
        }
        ProfilingScope sample("Terrains", ProfilingLevel::Level2);
        world->DrawTerrain(context);
    }
    if (depthMap) {
        // Comes after the world's draws, so that instances, clusters and terrain are in the copied
        // depth along with the ordinary opaques.
        depthMap->CopyDepthMap(context);
    }
    if (mainShadowmap) {
        // Runs after the depth copy and before the feature event, so features at that event find
        // both steps done.
        mainShadowmap->ResolveScreenSpaceShadow(context);
    }
    Features::Instance().Execute(PassEvent::AfterRenderingOpaques, context);
}

// An override replaces the built-in sky when the camera clears to a skybox. With other clear flags
// only the main camera draws the override, and no camera draws the built-in sky.
void DrawPass::DrawSkybox(PipelineContext& context) {
    ISkybox* skybox = Features::Instance().GetOVerrideSkybox();
    if (context.camera->clearFlags == Engine::CameraClearFlags::Skybox) {
        if (skybox) {
            skybox->Draw(context);
        } else if (context.context) {
            context.context->DrawSkybox(*context.camera);
        }
    } else if (skybox && context.isMainCamera) {
        skybox->Draw(context);
    }
}

void DrawPass::DrawTransparentStage(PipelineContext& context) {
    Features& features = Features::Instance();
    features.Execute(PassEvent::BeforeRenderingTransparents, context);
    // A false result means that the low-resolution path has drawn nothing, so the full-size draw
    // below has to do it; a true result means that the transparents are already in the camera's
    // image.
    if (!TryDrawLowResolutionTransparent(context)) {
        Draw(context, context.isUIcamera ? shaderTagTagItem.UITagIdList() : shaderTagTagItem.TagIdList(),
             Engine::SortingCriteria::CommonTransparent, RenderQueues::kTransparent, kBothLods);
    }
    if (depthMap) {
        // After the colour draw, because it writes transparent depth into the buffer that the
        // transparents are tested against.
        depthMap->DrawTransparentDepth(context);
    }
    if (cullings) {
        cullings->TryGenHizMipmap(context);
    }
    features.Execute(PassEvent::AfterRenderingTransparents, context);
}

// Draws the transparents into a smaller colour layer, tested against a shrunken copy of the opaque
// depth, and blends the layer over the intermediate colour. All conditions are checked before the
// first command, so returning false leaves the targets unchanged.
bool DrawPass::TryDrawLowResolutionTransparent(PipelineContext& context) {
    if (!context.isMainCamera || !context.quality || !context.resources || !context.context) {
        return false;
    }
    const PipelineQualitySetting& quality = *context.quality;
    // Equal resolutions gain nothing from the detour, so only a strictly smaller transparent size
    // takes it.
    if (static_cast<int>(quality.mainCameraTransparentResolution) >= static_cast<int>(quality.mainCameraResolution)) {
        return false;
    }
    RenderTarget* targets = RenderTarget::Instance();
    if (!targets || !targets->IntermediateDepthTexture()) {
        return false;
    }
    const Engine::Ref<Engine::Material> blendBlit =
        context.TryGetSharedMaterial(context.resources->builtinShaders.blendBlit);
    const Engine::Ref<Engine::Material> copyDepth =
        context.TryGetSharedMaterial(context.resources->builtinShaders.copyDepth);
    if (!blendBlit || !copyDepth) {
        // Without the depth the layer would cover nearer opaques, and a plain copy back would replace the opaque
        // image with it: the transparents are drawn in place instead.
        return false;
    }
    const RtDimensionSize size = quality.mainCameraTransparentResolution;
    const Engine::Ref<Engine::RenderTexture>& depth = targets->IntermediateDepthTexture();
    {
        auto cmd = Engine::CommandBufferPool::Get("BlitDepthToTransprent");
        cmd->GetTemporaryRT(rtColorHandle.id, RenderTextures::GetHDRColorRtDescriptor(context, size, true));
        Engine::RenderTextureDescriptor depthDescriptor =
            RenderTextures::GetDepthRtDescriptor(context, size, depth->Depth());
        cmd->GetTemporaryRT(rtDepthHandle.id, depthDescriptor, depth->Filter());
        cmd->Blit(targets->GetIntermediateDepthRT(), rtDepthHandle.Identifier(), copyDepth);
        // Executed before the push below, which binds the two temporary textures and needs them to
        // exist with the depth already filled in.
        cmd->Execute(*context.context);
        Engine::CommandBufferPool::Release(cmd);
        RenderPipelineUtil::ResetBlitSource();
    }
    // The colour layer starts cleared, so that areas without transparents hold nothing from
    // earlier use when it is blended back. The depth serves only the tests during this draw.
    targets->PushColorAndDepthRt(context, rtColorHandle.Identifier(), rtDepthHandle.Identifier(),
                                 RenderBufferAction::ColorOnlyStoreClearColor(), RenderBufferAction::DepthMemoryless());
    Draw(context, shaderTagTagItem.TagIdList(), Engine::SortingCriteria::CommonTransparent, RenderQueues::kTransparent,
         kBothLods);
    // Ends drawing into the layer before the blit reads it as a source.
    targets->Pop(context, false);
    auto cmd = Engine::CommandBufferPool::Get("BlitBackFromTransprent");
    cmd->Blit(rtColorHandle.Identifier(), targets->GetIntermediateColorRT(), blendBlit, 0);
    cmd->Execute(*context.context);
    Engine::CommandBufferPool::Release(cmd);
    RenderPipelineUtil::ResetBlitSource();
    // The blit left the intermediate bound without its depth: bind the camera's state again for what follows.
    targets->RevertRenderTarget(context);
    return true;
}

// Needs the resources for the final blit material; without them it returns and blits nothing.
void DrawPass::BlitToBackBuffer(PipelineContext& context, const Engine::RenderTargetIdentifier& colorRT) {
    if (!context.resources) {
        return;
    }
    auto cmd = Engine::CommandBufferPool::Get("FinalBlit");
    RenderPipelineUtil::BlitToBackBuffer(context, *cmd, colorRT,
                                         context.TryGetSharedMaterial(context.resources->builtinShaders.finalBlit));
    Engine::CommandBufferPool::Release(cmd);
}

}  // namespace SrpEngine
