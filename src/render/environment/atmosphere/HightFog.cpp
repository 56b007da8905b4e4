/*
 * Draws height fog in two ways: as a full-screen blit through a material, and as global shader
 * values with a keyword under which scene materials fog themselves. The blit is one static Draw,
 * used both by the two features that HightFogStartup owns and by SrpHightFog, which is its own
 * feature. Components add their features to the Features singleton on enable and take them out on
 * disable. For the global values, the camera's begin step pushes what is dirty and turns the
 * keyword on, and the end step turns it off.
 */
#include "render/environment/atmosphere/HightFog.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/graphics/CommandBuffer.h"
#include "engine/graphics/RenderContext.h"
#include "engine/graphics/Shader.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "render/core/pipeline/Features.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/pipeline/QVFeaturesSettings.h"
#include "render/core/targets/RenderTarget.h"
#include "render/environment/atmosphere/ShaderIDs.h"

namespace SrpEngine {
namespace {

/// A stored or scripted value that is not finite goes back to `fallback`, with a message naming the object.
void Finite(float& value, float fallback, const Engine::Component& owner, const char* type, const char* field) {
    // NaN and both infinities fail this test; finite values pass whatever their sign or size.
    if (!std::isfinite(value)) {
        Engine::Log::Error("{} on '{}': {} {} is refused", type, owner.Name(), field, value);
        value = fallback;
    }
}

bool IsPassEvent(PassEvent event) {
    const auto value = static_cast<int32_t>(event);
    // Both ends are included, and the test runs on the integer because a stored number need not
    // match an enumerator: -1 fails, 0 passes.
    return value >= 0 && value <= static_cast<int32_t>(PassEvent::AfterRenderingPostProcessing);
}

}  // namespace

void HightFog::Draw(const Engine::Ref<Engine::Material>& material, PipelineContext& context) {
    RenderTarget* targets = RenderTarget::Instance();
    // The checks come before a target is requested or a command buffer taken, so an early return
    // leaves nothing to undo.
    if (!material || !context.context || targets == nullptr || targets->IntermediateIndex() == -1) {
        return;
    }
    // The current picture is fetched before the next target is requested, so that this identifier
    // names the blit's input and not its output.
    const Engine::RenderTargetIdentifier source = targets->GetIntermediateColorRT();
    const Engine::RenderTargetIdentifier destination =
        targets->NextIntermediateColorRT(context, RenderBufferAction::ColorOnlyStore());
    const auto cmd = Engine::CommandBufferPool::Get("Hight Fog");
    // Recorded ahead of the blit in the same buffer, so that the fog draw sees this camera's
    // values. Without a camera the blit still runs, with the globals set earlier.
    if (context.camera != nullptr) {
        SrpFeatures::SetAtmosphereViewGlobals(*cmd, *context.camera);
    }
    cmd->Blit(source, destination, material, 0);
    context.context->ExecuteCommandBuffer(*cmd);
    // Released only after execution, since the pool may hand the same buffer out again.
    Engine::CommandBufferPool::Release(cmd);
    targets->RevertRenderTarget(context);
}

void HightFog::Execute(PassEvent /*passEvent*/, PipelineContext& context) {
    Draw(m_material, context);
}

void HightFogStartup::Describe(Engine::TypeBuilder<HightFogStartup>& type) {
    type.Named("HightFogStartup").Base<Engine::Component>();
    type.Stored<&HightFogStartup::material1>("material1");
    type.Stored<&HightFogStartup::material2>("material2");
}

void HightFogStartup::OnCreate() {
    // Each HightFog keeps its own material reference, so assigning material1 or material2 after
    // this point does not change what the features draw with.
    hightFog1 = std::make_shared<HightFog>(material1);
    hightFog2 = std::make_shared<HightFog>(material2);
}

void HightFogStartup::OnEnable() {
    Features& features = Features::Instance();
    // Raw pointers are registered, so OnCreate must have made the features first, and the shared
    // pointers must hold them until OnDisable has removed them.
    features.AddFeature(hightFog1.get(), CameraTagFlag::MainCamera, PassEvent::BeforeRenderingTransparents, true,
                        nullptr, QVFeaturesName::HightFog);
    features.AddFeature(hightFog2.get(), CameraTagFlag::MainCamera, PassEvent::AfterRenderingTransparents, true,
                        nullptr, QVFeaturesName::HightFog);
}

void HightFogStartup::OnDisable() {
    Features& features = Features::Instance();
    features.RemoveFeature(hightFog2.get());
    features.RemoveFeature(hightFog1.get());
}

void SrpMatHeightFog::Describe(Engine::TypeBuilder<SrpMatHeightFog>& type) {
    type.Named("SrpEngine.SrpMatHeightFog").Base<Engine::Component>();
    type.Stored<&SrpMatHeightFog::heightColor>("heightColor").Scripted();
    type.Stored<&SrpMatHeightFog::fogDensity>("fogDensity").Scripted();
    type.Stored<&SrpMatHeightFog::fogRate>("fogRate").Scripted();
    type.Stored<&SrpMatHeightFog::heightStart>("heightStart").Scripted();
    type.Stored<&SrpMatHeightFog::heightEnd>("heightEnd").Scripted();
    type.Stored<&SrpMatHeightFog::heightRate>("heightRate").Scripted();
    type.Stored<&SrpMatHeightFog::depthStart>("depthStart").Scripted();
    type.Stored<&SrpMatHeightFog::depthEnd>("depthEnd").Scripted();
    type.Stored<&SrpMatHeightFog::depthRate>("depthRate").Scripted();
    type.Method<&SrpMatHeightFog::SetDirt>("SetDirt");
    type.Method<static_cast<void (SrpMatHeightFog::*)(ProcessStep, PipelineContext&)>(&SrpMatHeightFog::Execute)>(
        "Execute");
    type.Method<&SrpMatHeightFog::GetAttributeFlag>("GetAttributeFlag");
}

void SrpMatHeightFog::OnLoaded() {
    // A default-constructed instance supplies the fallbacks, which keeps the header's initial
    // values the single place to edit. A NaN in heightStart, for example, becomes 212.5.
    const SrpMatHeightFog defaults;
    const char* name = "SrpMatHeightFog";
    Finite(fogDensity, defaults.fogDensity, *this, name, "fogDensity");
    Finite(fogRate, defaults.fogRate, *this, name, "fogRate");
    Finite(heightStart, defaults.heightStart, *this, name, "heightStart");
    Finite(heightEnd, defaults.heightEnd, *this, name, "heightEnd");
    Finite(heightRate, defaults.heightRate, *this, name, "heightRate");
    Finite(depthStart, defaults.depthStart, *this, name, "depthStart");
    Finite(depthEnd, defaults.depthEnd, *this, name, "depthEnd");
    Finite(depthRate, defaults.depthRate, *this, name, "depthRate");
}

void SrpMatHeightFog::OnEnable() {
    // The ids are static and start at -1, so SetProperties depends on some instance having been
    // enabled before it runs.
    heightColorId = Engine::PropertyId("_FogHightColor");
    fogDensityId = Engine::PropertyId("_FogDensity");
    fogRateId = Engine::PropertyId("_FogRate");
    heightStartId = Engine::PropertyId("_FogHightStart");
    heightEndId = Engine::PropertyId("_FogHightEnd");
    heightRateId = Engine::PropertyId("_FogHightRate");
    depthStartId = Engine::PropertyId("_FogDepthStart");
    depthEndId = Engine::PropertyId("_FogDepthEnd");
    depthRateId = Engine::PropertyId("_FogDepthRate");
    // Forces a push at the next begin or end step, because another instance may have written the
    // same globals while this one was disabled.
    isDirt = true;
    Features::Instance().AddFeature(this, CameraTagFlag::MainCamera, PassEvent::AfterRenderingOpaques, true);
}

void SrpMatHeightFog::OnDisable() {
    // Cleared directly and not through a camera step: once the feature is removed, its end step
    // can no longer turn the keyword off.
    Engine::Shader::DisableKeyword(kKeyword);
    Features::Instance().RemoveFeature(this);
}

void SrpMatHeightFog::Execute(ProcessStep processStep, PipelineContext& context) {
    if (processStep != ProcessStep::CameraRenderBegin && processStep != ProcessStep::CamerRenderEnd) {
        return;
    }
    // Runs in both steps, but the end step pushes again only if SetDirt was called after the begin
    // step. The values go out in a buffer of their own, ahead of the keyword change.
    UpdateProperties(context);
    const auto cmd = Engine::CommandBufferPool::Get("SetHeightfog");
    if (processStep == ProcessStep::CameraRenderBegin) {
        cmd->EnableShaderKeyword(kKeyword);
    } else {
        cmd->DisableShaderKeyword(kKeyword);
    }
    if (context.context) {
        context.context->ExecuteCommandBuffer(*cmd);
    }
    // The buffer goes back to the pool even when there was no render context to execute it on.
    Engine::CommandBufferPool::Release(cmd);
}

void SrpMatHeightFog::UpdateProperties(PipelineContext& context) {
    // Nothing compares old and new values, so code that changes a public field must call SetDirt
    // for the change to reach the shader.
    if (isDirt) {
        SetProperties(context);
        isDirt = false;
    }
}

void SrpMatHeightFog::SetProperties(PipelineContext& context) {
    const auto cmd = Engine::CommandBufferPool::Get("SetHeightfog");
    cmd->SetGlobalColor(heightColorId, heightColor);
    cmd->SetGlobalFloat(fogDensityId, fogDensity);
    cmd->SetGlobalFloat(fogRateId, fogRate);
    cmd->SetGlobalFloat(heightStartId, heightStart);
    cmd->SetGlobalFloat(heightEndId, heightEnd);
    cmd->SetGlobalFloat(heightRateId, heightRate);
    cmd->SetGlobalFloat(depthStartId, depthStart);
    cmd->SetGlobalFloat(depthEndId, depthEnd);
    cmd->SetGlobalFloat(depthRateId, depthRate);
    if (context.context) {
        context.context->ExecuteCommandBuffer(*cmd);
    }
    Engine::CommandBufferPool::Release(cmd);
}

}  // namespace SrpEngine

namespace SrpEngine::SrpFeatures {

void SrpHightFog::Describe(Engine::TypeBuilder<SrpHightFog>& type) {
    type.Named("SrpEngine.SrpFeatures.SrpHightFog").Base<Engine::Component>();
    type.Stored<&SrpHightFog::material>("material");
    type.Stored<&SrpHightFog::passEvent>("passEvent");
}

void SrpHightFog::OnLoaded() {
    // OnEnable passes the event on as it stands, so a stored number outside the range is replaced
    // here.
    if (!IsPassEvent(passEvent)) {
        Engine::Log::Error("SrpHightFog on '{}': a pass event of {} is refused", Name(),
                           static_cast<int32_t>(passEvent));
        passEvent = PassEvent::AfterRenderingTransparents;
    }
}

void SrpHightFog::Execute(PassEvent /*passEvent*/, PipelineContext& context) {
    // The material is read from the component at each draw, so a newly assigned one counts from
    // the next draw on, unlike in HightFogStartup.
    HightFog::Draw(material, context);
}

void SrpHightFog::OnEnable() {
    Features::Instance().AddFeature(this, CameraTagFlag::MainCamera, passEvent, true);
}

void SrpHightFog::OnDisable() {
    // The component registered itself by raw pointer, so this removal has to come before its
    // destruction.
    Features::Instance().RemoveFeature(this);
}

}  // namespace SrpEngine::SrpFeatures
