/*
 * Runs render features that are configured as assets: a full-screen material pass and a filtered
 * redraw of renderers. Startup enters an asset in Features with its own camera flags and pass
 * event, and Stop takes it out. While isDirty is set, Execute turns the asset's names into a
 * target handle, pass indices and shader tags, and then draws with these cached values. Both kinds
 * can draw into a temporary target, after which the earlier render target is made current again by
 * a revert or a pop.
 */
#include "render/core/pipeline/ScriptableRenders.h"

#include "engine/graphics/Camera.h"
#include "engine/graphics/CommandBuffer.h"
#include "render/core/pipeline/Features.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/targets/RenderPipelineUtil.h"
#include "render/core/targets/RenderTextures.h"

namespace SrpEngine {

void BaseScriptableRender::Describe(Engine::TypeBuilder<BaseScriptableRender>& type) {
    type.Named("SrpEngine.BaseScriptableRender").Base<Engine::SettingsAsset>();
    // The string keys are separate from the C++ names, so renaming a member doesn't change the key
    // its value is stored under.
    type.Stored<&BaseScriptableRender::cameraTagFlag>("cameraTagFlag");
    type.Stored<&BaseScriptableRender::passEvent>("passEvent");
    type.Stored<&BaseScriptableRender::isExecuteInEditMode>("isExecuteInEditMode");
    type.Stored<&BaseScriptableRender::attributeFlag>("attributeFlag");
    // OnEnable raises the flag whatever value was stored, so the cached handles and indices are
    // resolved again after enabling.
    type.Stored<&BaseScriptableRender::isDirty>("isDirty");
}

void BaseScriptableRender::Startup() {
    Features& features = Features::Instance();
    // Removing first makes a repeated Startup replace the registration instead of adding a second
    // one, so a changed passEvent takes effect. On the very first call there is nothing to remove.
    features.RemoveFeature(this);
    features.AddFeature(static_cast<IFeature*>(this), cameraTagFlag, passEvent, isExecuteInEditMode);
}

void BaseScriptableRender::Stop() {
    // OnDisable can come here during shutdown, so this looks the service up without creating it;
    // once Features is gone there is nothing left to leave.
    if (auto* features = Engine::ExistingService<Features>()) {
        features->RemoveFeature(this);
    }
}

void ScriptableRenderFeature::Describe(Engine::TypeBuilder<ScriptableRenderFeature>& type) {
    type.Named("SrpEngine.ScriptableRenderFeature").Base<BaseScriptableRender>();
    type.Stored<&ScriptableRenderFeature::renderType>("renderType");
    type.Stored<&ScriptableRenderFeature::material>("material");
    type.Stored<&ScriptableRenderFeature::passName>("passName");
    type.Stored<&ScriptableRenderFeature::cmdName>("cmdName");
    type.Stored<&ScriptableRenderFeature::renderTextureName>("renderTextureName");
    type.Stored<&ScriptableRenderFeature::rtDimensionSize>("rtDimensionSize");
    type.Stored<&ScriptableRenderFeature::colorRtForamt>("colorRtForamt");
}

AttributeFlag ScriptableRenderFeature::GetAttributeFlag(PipelineContext& /*context*/) {
    // Adds the intermediate-target request to the asset's own flags for both render types, since
    // ProcessIRT reads and writes the intermediate colour targets.
    return attributeFlag | AttributeFlag::Intermediate;
}

void ScriptableRenderFeature::Execute(PassEvent /*passEvent*/, PipelineContext& context) {
    RenderTarget* targets = RenderTarget::Instance();
    if (!material || !targets || !context.context) {
        return;
    }
    // This stands after the guard above, so an asset without a material stays dirty and resolves
    // its names on the first run that can draw. A new texture or pass name has no effect until
    // isDirty is set again.
    if (isDirty) {
        isDirty = false;
        rtHandle.Init(renderTextureName);
        passIndex = material->FindPass(passName);
    }
    auto cmd = Engine::CommandBufferPool::Get(cmdName);
    // Copies the active colour through the material into the named target. The blit leaves that
    // target bound, so the pipeline's own target is restored before returning, once the commands
    // have been executed.
    if (renderType == RenderType::GenerateRT) {
        cmd->GetTemporaryRT(rtHandle.id, RenderTextures::GetColorRtDescriptor(context, rtDimensionSize, false));
        cmd->Blit(targets->GetActiveColorRT(), rtHandle.Identifier(), material, passIndex);
        cmd->Execute(*context.context);
        Engine::CommandBufferPool::Release(cmd);
        RenderPipelineUtil::ResetBlitSource();
        targets->RevertRenderTarget(context);
        return;
    }
    // The source has to be read before the next call, which moves on to the other intermediate
    // target; read afterwards, it would no longer be the image drawn so far.
    const Engine::RenderTargetIdentifier source = targets->GetIntermediateColorRT();
    const Engine::RenderTargetIdentifier destination =
        targets->NextIntermediateColorRT(context, RenderBufferAction::ColorOnlyStore());
    cmd->Blit(source, destination, material, passIndex);
    cmd->Execute(*context.context);
    Engine::CommandBufferPool::Release(cmd);
    RenderPipelineUtil::ResetBlitSource();
}

void ScriptableRenderObjects::Describe(Engine::TypeBuilder<ScriptableRenderObjects>& type) {
    type.Named("SrpEngine.ScriptableRenderObjects").Base<BaseScriptableRender>();
    type.Stored<&ScriptableRenderObjects::layer>("layer");
    type.Stored<&ScriptableRenderObjects::renderingLayerMask>("renderingLayerMask");
    type.Stored<&ScriptableRenderObjects::isDrawkybox>("isDrawkybox");
    type.Stored<&ScriptableRenderObjects::overrideOpaqueMaterial>("overrideOpaqueMaterial");
    type.Stored<&ScriptableRenderObjects::overrideOpaquePassName>("overrideOpaquePassName");
    type.Stored<&ScriptableRenderObjects::overrideTransparentMaterial>("overrideTransparentMaterial");
    type.Stored<&ScriptableRenderObjects::overrideTransparentPassName>("overrideTransparentPassName");
    type.Stored<&ScriptableRenderObjects::cmdName>("cmdName");
    type.Stored<&ScriptableRenderObjects::isOffPerObjectData>("isOffPerObjectData");
    type.Stored<&ScriptableRenderObjects::isRenderToRT>("isRenderToRT");
    type.Stored<&ScriptableRenderObjects::renderTextureName>("renderTextureName");
    type.Stored<&ScriptableRenderObjects::rtDimensionSize>("rtDimensionSize");
    type.Stored<&ScriptableRenderObjects::colorRtForamt>("colorRtForamt");
}

AttributeFlag ScriptableRenderObjects::GetAttributeFlag(PipelineContext& /*context*/) {
    // Drawing into the current target needs no extra flag; only the path through a temporary
    // target asks for the intermediate one.
    return isRenderToRT ? attributeFlag | AttributeFlag::Intermediate : attributeFlag;
}

// Caches what Execute and Draw need from the asset's names. An empty pass name stands for
// "Forward", both in the tag list and in the lookup of the material's pass.
void ScriptableRenderObjects::Prepare() {
    isDirty = false;
    const bool differ = overrideOpaquePassName != overrideTransparentPassName;
    const std::string opaqueName = overrideOpaquePassName.empty() ? "Forward" : overrideOpaquePassName;
    const std::string transparentName = overrideTransparentPassName.empty() ? "Forward" : overrideTransparentPassName;
    // The list is rebuilt from nothing, so a repeated Prepare doesn't pile up tags. With "Forward"
    // for both names it gets one id; with "Forward" and "Outline" it gets two, and both the opaque
    // and the transparent draw use the whole list.
    shaderTagIdList.clear();
    shaderTagIdList.push_back(Engine::PropertyId(opaqueName));
    if (differ) {
        shaderTagIdList.push_back(Engine::PropertyId(transparentName));
    }
    rtHandle.Init(renderTextureName);
    // A pass index means something only for the material it was looked up in, so swapping an
    // override material also requires isDirty.
    if (overrideOpaqueMaterial) {
        opaquePassIndex = overrideOpaqueMaterial->FindPass(opaqueName);
    }
    if (overrideTransparentMaterial) {
        transparentPassIndex = overrideTransparentMaterial->FindPass(transparentName);
    }
}

void ScriptableRenderObjects::Execute(PassEvent /*passEvent*/, PipelineContext& context) {
    if (isDirty) {
        Prepare();
    }
    RenderTarget* targets = RenderTarget::Instance();
    // Without a target stack or a context the temporary target can't be set up, so the objects go
    // straight into whatever is current, even with isRenderToRT set.
    if (!isRenderToRT || !targets || !context.context) {
        DrawOpaque(context);
        // The sky comes after the opaque objects, whose depth can reject hidden sky pixels, and
        // before the transparent ones, which blend over it.
        if (isDrawkybox) {
            DrawSkybox(context);
        }
        DrawTransparent(context);
        return;
    }
    auto cmd = Engine::CommandBufferPool::Get("Reflection");
    Engine::RenderTextureDescriptor descriptor = RenderTextures::GetColorRtDescriptor(context, rtDimensionSize, false);
    // Replaces the format chosen by the descriptor helper with the asset's own.
    descriptor.colorFormat =
        static_cast<Engine::RenderTextureFormat>(RenderTextures::GetRenderTextureFormat(colorRtForamt, false));
    // The redrawn objects need depth to sort against each other in their own target.
    descriptor.depthBufferBits = 16;
    cmd->GetTemporaryRT(rtHandle.id, descriptor);
    // The allocation has to reach the context before the push below binds the target.
    cmd->Execute(*context.context);
    targets->PushColorRt(context, rtHandle.Identifier(), RenderBufferAction::ColorOnlyStoreClearAll());
    DrawOpaque(context);
    if (isDrawkybox) {
        DrawSkybox(context);
    }
    DrawTransparent(context);
    // Balances PushColorRt above; leaving it out would send later passes into the temporary
    // target.
    targets->Pop(context, false);
    Engine::CommandBufferPool::Release(cmd);
}

// Shared by the opaque and transparent draws, which differ in sorting, render queue and override
// material. It relies on Prepare having filled the tag list, so calling DrawOpaque or
// DrawTransparent before the first Execute passes an empty list.
void ScriptableRenderObjects::Draw(PipelineContext& context, bool opaque) {
    Engine::DrawingSettings drawing = RenderPipelineUtil::CreateDrawingSettings(
        context, shaderTagIdList,
        opaque ? Engine::SortingCriteria::CommonOpaque : Engine::SortingCriteria::CommonTransparent);
    if (isOffPerObjectData) {
        drawing.perObjectData = 0;
    }
    const Engine::Ref<Engine::Material>& override = opaque ? overrideOpaqueMaterial : overrideTransparentMaterial;
    // Without an override the renderers keep their own materials.
    if (override) {
        drawing.overrideMaterial = override;
        drawing.overrideMaterialPassIndex = opaque ? opaquePassIndex : transparentPassIndex;
    }
    RenderPipelineUtil::DrawRenderers(
        context, drawing,
        RenderPipelineUtil::CreateFilteringSettings(
            context, opaque ? RenderQueues::kOpaque : RenderQueues::kTransparent, layer, renderingLayerMask));
}

void ScriptableRenderObjects::DrawOpaque(PipelineContext& context) {
    Draw(context, true);
}

void ScriptableRenderObjects::DrawTransparent(PipelineContext& context) {
    Draw(context, false);
}

void ScriptableRenderObjects::DrawSkybox(PipelineContext& context) {
    if (!context.camera || !context.context) {
        return;
    }
    // An override skybox wins whatever the camera's clear flags say; the built-in sky is drawn
    // only for a camera that clears to Skybox.
    if (ISkybox* skybox = Features::Instance().GetOVerrideSkybox()) {
        skybox->Draw(context);
    } else if (context.camera->clearFlags == Engine::CameraClearFlags::Skybox) {
        context.context->DrawSkybox(*context.camera);
    }
}

}  // namespace SrpEngine
