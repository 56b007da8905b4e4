/*
 * Draws the main directional light's shadow cascades into one atlas and hands it to the shaders
 * that receive shadows. In a camera's step, Execute lets CalcShadowIsOpening check the conditions
 * and fill in the sizes and cascade matrices, then RenderCSM draws the tiles and publishes the
 * constants; if a check fails, ClearShadows switches everything off. In screen-space mode
 * ResolveScreenSpaceShadow later applies the shadow to the camera's colour. The forward-light step
 * has to run first for the same camera, since it puts the visible lights and the main light's
 * index into the context.
 */
#include "render/core/passes/MainShadowmap.h"

#include "engine/base/Service.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/CommandBuffer.h"
#include "engine/graphics/Culling.h"
#include "engine/graphics/RenderContext.h"
#include "engine/graphics/TemporaryTextures.h"
#include "render/core/passes/PipelineShadowSetting.h"
#include "render/core/pipeline/Cameras.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/pipeline/PipelineSteps.h"
#include "render/core/quality/SystemInfos.h"
#include "render/core/targets/RenderTarget.h"

namespace SrpEngine {
namespace {

// Does not own the instance; the constructor fills it and the destructor empties it.
struct MainShadowmapInstance {
    MainShadowmap* impl = nullptr;
};

/// The guard band inside each tile, in pixels, so that filtering never reads a neighbouring cascade.
constexpr int kTileBorder = 4;

}  // namespace

MainShadowmap::ConstantBuffer::ConstantBuffer()
    : _WorldToShadow(Engine::PropertyId("_MainLightWorldToShadow")),
      _ShadowParams(Engine::PropertyId("_MainLightShadowParams")),
      _CascadeShadowSplitSpheres{
          Engine::PropertyId("_CascadeShadowSplitSpheres0"), Engine::PropertyId("_CascadeShadowSplitSpheres1"),
          Engine::PropertyId("_CascadeShadowSplitSpheres2"), Engine::PropertyId("_CascadeShadowSplitSpheres3")},
      _CascadeShadowSplitSphereRadii(Engine::PropertyId("_CascadeShadowSplitSphereRadii")),
      _ShadowOffset{Engine::PropertyId("_MainLightShadowOffset0"), Engine::PropertyId("_MainLightShadowOffset1"),
                    Engine::PropertyId("_MainLightShadowOffset2"), Engine::PropertyId("_MainLightShadowOffset3")},
      _ShadowmapSize(Engine::PropertyId("_MainLightShadowmapSize")),
      _ScreenShadowIntensity(Engine::PropertyId("_ScreenShadowIntensity")),
      _ScreenShadowColor(Engine::PropertyId("_ScreenShadowColor")),
      _ScreenShadowInvVP(Engine::PropertyId("_ScreenShadowInvVP")),
      _MainLightShadowmapTexture(Engine::PropertyId("_MainLightShadowmapTexture")),
      _ShadowBias(Engine::PropertyId("_ShadowBias")),
      _LightDirection(Engine::PropertyId("_LightDirection")),
      MainLightShadows(Engine::PropertyId("_MAIN_LIGHT_SHADOWS")),
      MainLightShadowCascades(Engine::PropertyId("_MAIN_LIGHT_SHADOWS_CASCADE")),
      MainLightShadowScreen(Engine::PropertyId("_MAIN_LIGHT_SHADOWS_SCREEN")),
      SoftShadows(Engine::PropertyId("_SHADOWS_SOFT")) {}

const MainShadowmap::ConstantBuffer& MainShadowmap::Ids() {
    return Engine::Service<ConstantBuffer>();
}

MainShadowmap* MainShadowmap::Impl() {
    return Engine::Service<MainShadowmapInstance>().impl;
}

MainShadowmap::MainShadowmap() {
    Engine::Service<MainShadowmapInstance>().impl = this;
    Ids();
}

MainShadowmap::~MainShadowmap() {
    // Also at the runtime's end, when the slot may be gone already.
    if (auto* slot = Engine::ExistingService<MainShadowmapInstance>(); slot && slot->impl == this) {
        slot->impl = nullptr;
    }
    ReleaseShadowmap();
}

// For other cameras Execute neither draws nor clears, so the global shadow state stays as the last
// shadow camera left it.
bool MainShadowmap::IsShadowCamera(const PipelineContext& context) {
    return context.isMainCamera || context.isEditModeCamera || context.isUISceneCamera;
}

void MainShadowmap::Execute(ProcessStep processStep, PipelineContext& context) {
    if (processStep == ProcessStep::PipelineDispose) {
        ReleaseShadowmap();
        return;
    }
    if (processStep != ProcessStep::CamerRender || !IsShadowCamera(context)) {
        return;
    }
    // This call also computes what the rest of the method uses: atlas size, cascade count and
    // slices. It must therefore come before the texture is fetched, and it drops a kept texture of
    // the wrong size.
    if (!CalcShadowIsOpening(context)) {
        ClearShadows(context);
        return;
    }
    isUseScreenShadow = context.shadowSetting->useScreenShadow;
    // Remembered so that the later resolve runs only for the camera whose shadow this is.
    shadowCamera = Engine::Ref<Engine::Camera>(context.camera);
    if (!shadowmap) {
        shadowmap = ShadowUtils::GetTemporaryShadowTexture(shadowmapWidth, shadowmapHeight, k_ShadowmapBufferBits);
    }
    RenderTarget& targets = *RenderTarget::Instance();
    targets.PushColorRt(context, Engine::RenderTargetIdentifier{shadowmap},
                        RenderBufferAction::ColorLoadStoreClearAll());
    RenderCSM(context);
    targets.Pop(context, false);

    // RenderCSM leaves the matrices of the last cascade in force. Without this restore the
    // camera's own draws would be seen from the light.
    const auto restore = Engine::CommandBufferPool::Get();
    restore->SetViewProjectionMatrices(context.camera->WorldToCameraMatrix(), context.camera->ProjectionMatrix());
    context.context->ExecuteCommandBuffer(*restore);
    Engine::CommandBufferPool::Release(restore);
}

// Looks only at the settings and the kind of camera, so a camera may ask for these targets and
// still get no shadow, for example when there is no main light. The intermediates are needed
// because the resolve blits from one colour target to another.
AttributeFlag MainShadowmap::GetAttributeFlag(PipelineContext& context) {
    const PipelineShadowSetting* setting = context.shadowSetting;
    if (setting && setting->isSupportShadow && setting->useScreenShadow && IsShadowCamera(context)) {
        return AttributeFlag::Intermediate | AttributeFlag::DepthMap;
    }
    return AttributeFlag::None;
}

// Resetting the mode and the camera keeps ResolveScreenSpaceShadow from running on a shadow that
// was not drawn. The keywords are global and would otherwise stay on for the following draws,
// which would sample a texture that is released here.
void MainShadowmap::ClearShadows(PipelineContext& context) {
    isUseScreenShadow = false;
    shadowCamera = {};
    const ConstantBuffer& ids = Ids();
    const auto buffer = Engine::CommandBufferPool::Get("ClearShadowState");
    buffer->SetShaderKeyword(ids.MainLightShadows, false);
    buffer->SetShaderKeyword(ids.MainLightShadowCascades, false);
    buffer->SetShaderKeyword(ids.SoftShadows, false);
    buffer->SetShaderKeyword(ids.MainLightShadowScreen, false);
    context.context->ExecuteCommandBuffer(*buffer);
    Engine::CommandBufferPool::Release(buffer);
    ReleaseShadowmap();
}

// More than a test: on success it leaves the atlas size, cascade count, tile size and slices ready
// for RenderCSM. Only the first camera rendered can pass; a later shadow camera fails here and so
// has the shadow switched off.
bool MainShadowmap::CalcShadowIsOpening(PipelineContext& context) {
    const PipelineShadowSetting* setting = context.shadowSetting;
    if (!setting || !setting->isSupportShadow || context.cameraRenderIndex > 0 || !context.cullingResults ||
        !context.visibleLights) {
        return false;
    }
    const int index = context.mainLightIndex;
    if (index < 0 || index >= static_cast<int>(context.visibleLights->size())) {
        return false;
    }
    const Engine::VisibleLight& mainLight = (*context.visibleLights)[static_cast<size_t>(index)];
    if (mainLight.lightType != Engine::LightType::Directional || !mainLight.light ||
        mainLight.light->shadows == Engine::LightShadows::None) {
        return false;
    }
    Engine::Bounds casters;
    // Without casters there is nothing to draw, and the shadow is switched off instead of
    // rendering an empty map.
    if (!context.cullingResults->GetShadowCasterBounds(index, casters)) {
        return false;
    }
    const int atlasWidth = setting->shadowResolution == PipelineShadowSetting::ShadowResolution::Size1024 ? 1024 : 2048;
    shadowmapWidth = atlasWidth;
    // For a width of 2048, two cascades take an atlas of 2048 by 1024; one or four take 2048 by
    // 2048.
    shadowmapHeight = setting->shadowCascades == PipelineShadowSetting::ShadowCascadesOption::TwoCascades
                          ? atlasWidth / 2
                          : atlasWidth;
    // The height too: two cascades use a half-height atlas, and a kept one of the other shape misplaces them.
    if (shadowmap && (shadowmap->Width() != shadowmapWidth || shadowmap->Height() != shadowmapHeight)) {
        ReleaseShadowmap();
    }
    switch (setting->shadowCascades) {
        case PipelineShadowSetting::ShadowCascadesOption::TwoCascades:
            cascadeCount = 2;
            break;
        case PipelineShadowSetting::ShadowCascadesOption::FourCascades:
            cascadeCount = 4;
            break;
        default:
            cascadeCount = 1;
            break;
    }
    // The tile size is requested for a square atlas even with two cascades. Their tiles lie side
    // by side in the first row, so the lower height does not enter here.
    tileResolution = ShadowUtils::GetMaxTileResolutionInAtlas(atlasWidth, atlasWidth, cascadeCount);
    return ExtractDirectionalLightMatrix(context);
}

// Asks the culling results for the view, projection and bounding sphere of each cascade. If one
// fails, the whole shadow is given up and the slices already written go unused, because Execute
// then clears instead of drawing.
bool MainShadowmap::ExtractDirectionalLightMatrix(PipelineContext& context) {
    const PipelineShadowSetting& setting = *context.shadowSetting;
    // The settings hold percentages: a split of 10 becomes 0.1.
    const Engine::Vector3 ratios(setting.csSplit1 * 0.01f, setting.csSplit2 * 0.01f, setting.csSplit3 * 0.01f);
    for (int i = 0; i < cascadeCount && i < static_cast<int>(csmData.slicesDatas.size()); ++i) {
        ShadowSliceData& slice = csmData.slicesDatas[static_cast<size_t>(i)];
        Engine::ShadowSplitData& split = splits[static_cast<size_t>(i)];
        if (!context.cullingResults->ComputeDirectionalShadowMatricesAndCullingPrimitives(
                context.mainLightIndex, i, cascadeCount, ratios, tileResolution, 0.0f, slice.viewMatrix,
                slice.projectionMatrix, split)) {
            return false;
        }
        // Despite the field's name this is a sphere: the centre in x, y, z and the radius in w.
        csmData.cascadeSplitDistances[static_cast<size_t>(i)] = split.cullingSphere;
        // Tiles fill the atlas row by row, two to a row. With 1024-pixel tiles, cascade 3 starts
        // at (1024, 1024).
        slice.offsetX = (i % 2) * tileResolution;
        slice.offsetY = (i / 2) * tileResolution;
        slice.resolution = tileResolution;
        slice.shadowTransform = ShadowUtils::GetShadowTransform(slice.projectionMatrix, slice.viewMatrix);
        // A single cascade uses its transform unchanged; several share the atlas, so each
        // transform must be moved and scaled into its own tile.
        if (cascadeCount > 1) {
            ShadowUtils::ApplySliceTransform(slice, shadowmapWidth, shadowmapHeight);
        }
    }
    // The receivers take the first sphere that holds a point: one left from a frame with more cascades would send
    // points to a cascade that this frame did not draw.
    for (int i = cascadeCount; i < static_cast<int>(csmData.cascadeSplitDistances.size()); ++i) {
        csmData.cascadeSplitDistances[static_cast<size_t>(i)] = Engine::Vector4(0.0f);
    }
    return true;
}

// Draws the cascades one after another into their tiles, then sets what the receivers read. Relies
// on a preceding successful CalcShadowIsOpening, which has checked the settings, the light and its
// index, and on Execute having bound the atlas.
void MainShadowmap::RenderCSM(PipelineContext& context) {
    const PipelineShadowSetting& setting = *context.shadowSetting;
    const ConstantBuffer& ids = Ids();
    const Engine::VisibleLight& mainLight = (*context.visibleLights)[static_cast<size_t>(context.mainLightIndex)];
    const auto buffer = Engine::CommandBufferPool::Get("Render Main Shadowmap");
    for (int i = 0; i < cascadeCount; ++i) {
        const ShadowSliceData& slice = csmData.slicesDatas[static_cast<size_t>(i)];
        Engine::ShadowSplitData& split = splits[static_cast<size_t>(i)];
        split.cullingSphere = csmData.cascadeSplitDistances[static_cast<size_t>(i)];
        // The size of one shadow texel in world units. An orthographic projection has 2 / width in
        // its first element, so a slice 40 units wide has 0.05 there; 2 / 0.05 / 1024 gives about
        // 0.039. Scaling the biases by it keeps them proportional to each cascade's coarseness.
        const float texel = 2.0f / slice.projectionMatrix[0][0] / static_cast<float>(slice.resolution);
        buffer->SetGlobalVector(ids._ShadowBias, Engine::Vector4(-setting.shadowDepthBias * texel,
                                                                 -setting.shadowNormalBias * texel, 0.0f, 0.0f));
        buffer->SetGlobalVector(ids._LightDirection,
                                Engine::Vector4(-Engine::Vector3(mainLight.localToWorldMatrix[2]), 0.0f));
        const auto x = static_cast<float>(slice.offsetX);
        const auto y = static_cast<float>(slice.offsetY);
        const auto size = static_cast<float>(slice.resolution);
        buffer->SetViewport({x, y, size, size});
        // Only the scissor shrinks; the viewport keeps the full tile, so the matrices still match.
        // A 1024-pixel tile at x = 1024 draws from 1028 and is 1016 wide.
        buffer->EnableScissorRect({x + kTileBorder, y + kTileBorder, size - 2 * kTileBorder, size - 2 * kTileBorder});
        buffer->SetViewProjectionMatrices(slice.viewMatrix, slice.projectionMatrix);
        // The tile and the matrices have to reach the context before the shadow draw that depends
        // on them. Clearing afterwards keeps these commands from being replayed with the next
        // ones.
        context.context->ExecuteCommandBuffer(*buffer);
        buffer->Clear();
        // Only renderers on the shadow-casting rendering layers cast; the light carries the mask.
        mainLight.light->renderingLayerMask = setting.renderingLayerMask;
        context.context->DrawShadows(*context.cullingResults, context.mainLightIndex, split, true);
        // World geometry that the culling results do not draw is added while this slice's viewport
        // and scissor still apply.
        if (IWorldDrawing* world = Engine::Service<PipelineStepProviders>().worldDrawing) {
            world->DrawShadowCasters(context, slice.projectionMatrix * slice.viewMatrix);
        }
        // Otherwise the last tile's scissor would go on clipping the draws after the shadow map.
        buffer->DisableScissorRect();
        context.context->ExecuteCommandBuffer(*buffer);
        buffer->Clear();
    }
    Engine::CommandBufferPool::Release(buffer);

    const auto receive = Engine::CommandBufferPool::Get("Render Receive");
    // In screen-space mode lit shaders must not apply the shadow themselves, or it would darken
    // twice, so their keyword stays off. The screen keyword waits for the resolve, while the
    // cascade keyword is set in both modes.
    receive->SetShaderKeyword(ids.MainLightShadows, !isUseScreenShadow);
    receive->SetShaderKeyword(ids.MainLightShadowScreen, false);
    receive->SetShaderKeyword(ids.MainLightShadowCascades, cascadeCount > 1);
    SetupReceiverConstants(*receive, context);
    context.context->ExecuteCommandBuffer(*receive);
    Engine::CommandBufferPool::Release(receive);
}

// Publishes the atlas, the matrices and the filter settings of the cascades just drawn. The matrix
// array has five entries, and the fifth is always the one for points beyond the cascades; with two
// cascades, entries 2 to 4 hold it.
void MainShadowmap::SetupReceiverConstants(Engine::CommandBuffer& buffer, PipelineContext& context) {
    const PipelineShadowSetting& setting = *context.shadowSetting;
    const ConstantBuffer& ids = Ids();
    const Engine::Light& light = *(*context.visibleLights)[static_cast<size_t>(context.mainLightIndex)].light;
    for (int i = 0; i < cascadeCount; ++i) {
        csmData.mainLightShadowMatrices[static_cast<size_t>(i)] =
            csmData.slicesDatas[static_cast<size_t>(i)].shadowTransform;
    }
    // Beyond the last cascade: a matrix that puts every point at the far end, where nothing is shadowed.
    Engine::Matrix4x4 beyond(0.0f);
    beyond[2][2] = SystemInfos::UsesReversedZBuffer() ? 1.0f : 0.0f;
    for (int i = cascadeCount; i <= 4; ++i) {
        csmData.mainLightShadowMatrices[static_cast<size_t>(i)] = beyond;
    }
    buffer.SetGlobalTexture(ids._MainLightShadowmapTexture, Engine::RenderTargetIdentifier{shadowmap});
    buffer.SetGlobalMatrixArray(ids._WorldToShadow, csmData.mainLightShadowMatrices);
    buffer.SetGlobalVector(ids._ShadowParams, Engine::Vector4(light.shadowStrength, 0.0f, 0.0f, 0.0f));
    // With one cascade there is nothing to choose between, so the spheres are not uploaded.
    if (cascadeCount != 1) {
        Engine::Vector4 radii(0.0f);
        for (int i = 0; i < 4; ++i) {
            const Engine::Vector4& sphere = csmData.cascadeSplitDistances[static_cast<size_t>(i)];
            buffer.SetGlobalVector(ids._CascadeShadowSplitSpheres[static_cast<size_t>(i)], sphere);
            // Squared radii can be compared with squared distances without a root: a radius of 10
            // is stored as 100. Unused cascades have a radius of 0 and so hold no points.
            radii[i] = sphere.w * sphere.w;
        }
        buffer.SetGlobalVector(ids._CascadeShadowSplitSphereRadii, radii);
    }
    // Both the setting and the light have to ask for soft shadows. The keyword is written either
    // way, so that an earlier soft light does not leave it on.
    const bool soft = setting.isSupportSoftShadow && light.shadows == Engine::LightShadows::Soft;
    if (soft) {
        // Half-texel tap offsets are for phones' shaders; this desktop build sets the size alone.
        const auto width = static_cast<float>(shadowmapWidth);
        const auto height = static_cast<float>(shadowmapHeight);
        buffer.SetGlobalVector(ids._ShadowmapSize, Engine::Vector4(1.0f / width, 1.0f / height, width, height));
    }
    buffer.SetShaderKeyword(ids.SoftShadows, soft);
}

// Applies the screen-space shadow to the colour drawn so far. It does nothing unless RenderCSM ran
// for this very camera in screen-space mode, and a missing material leaves the picture without the
// shadow.
void MainShadowmap::ResolveScreenSpaceShadow(PipelineContext& context) {
    if (!isUseScreenShadow || !context.camera || context.camera != shadowCamera.Get() || !context.shadowSetting) {
        return;
    }
    const Engine::Ref<Engine::Material> material =
        context.TryGetSharedMaterial(context.shadowSetting->screenShadowShader);
    if (!material) {
        return;
    }
    const ConstantBuffer& ids = Ids();
    RenderTarget& targets = *RenderTarget::Instance();
    const auto buffer = Engine::CommandBufferPool::Get("ResolveScreenSpaceShadow");
    // Taken before the next intermediate is requested, because the blit must read the colour drawn
    // so far while it writes to another target.
    const Engine::RenderTargetIdentifier source = targets.GetActiveColorRT();
    const Engine::RenderTargetIdentifier destination =
        targets.NextIntermediateColorRT(context, RenderBufferAction::ColorOnlyStore());
    // Stays on after the blit; the next RenderCSM or ClearShadows switches it off.
    buffer->SetShaderKeyword(ids.MainLightShadowScreen, true);
    buffer->SetGlobalFloat(ids._ScreenShadowIntensity, context.shadowSetting->screenShadowIntensity);
    buffer->SetGlobalColor(ids._ScreenShadowColor, context.shadowSetting->screenShadowColor);
    buffer->SetGlobalMatrix(ids._ScreenShadowInvVP, CameraUtility::GetGpuInvVpMatrix(*context.camera, true));
    buffer->Blit(source, destination, material);
    context.context->ExecuteCommandBuffer(*buffer);
    Engine::CommandBufferPool::Release(buffer);
    // The blit bound its own destination, so the camera's targets are bound again for the draws
    // that follow.
    targets.RevertRenderTarget(context);
}

// Can be called repeatedly: the handle is emptied at the end, so the destructor finds nothing left
// to return after a pipeline dispose, and the next shadow draw fetches a new texture.
void MainShadowmap::ReleaseShadowmap() {
    // At the runtime's end the pool may be gone before the pipeline; the texture goes with it then.
    if (shadowmap && Engine::ExistingService<Engine::TemporaryTextures>()) {
        Engine::RenderTexture::ReleaseTemporary(shadowmap);
    }
    shadowmap = {};
}

}  // namespace SrpEngine
