/*
 * Renders a texture through two blits with a blur material and one with a wave material, and shows
 * the outcome in a raw image. Enabling registers the component as a feature; disabling unregisters
 * it and gives its textures back. Two temporary render textures of the source's size are kept
 * between calls and replaced when that size changes. Dispose is the one place that releases them,
 * and Execute also calls it when the source is gone or resized.
 */
#include "render/environment/atmosphere/SrpUIBlur.h"

#include <cmath>

#include "engine/base/Error.h"
#include "engine/graphics/CommandBuffer.h"
#include "engine/graphics/RenderContext.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "render/core/pipeline/Features.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/pipeline/PipelineResources.h"
#include "render/core/targets/RenderTextures.h"

namespace SrpEngine::SrpFeatures {
namespace {

// The setter throws on NaN or infinity before it touches the field, so the old value stays. The
// member is a template argument, which lets both lambdas go without captures.
template <auto kMember>
void FiniteField(Engine::TypeBuilder<SrpUIBlur>& type, const char* name) {
    type.Property(
        name, [](const SrpUIBlur& blur) { return blur.*kMember; },
        [](SrpUIBlur& blur, float value) {
            if (!std::isfinite(value)) {
                Engine::Throw("{} must be finite", value);
            }
            blur.*kMember = value;
        });
}

}  // namespace

void SrpUIBlur::Describe(Engine::TypeBuilder<SrpUIBlur>& type) {
    type.Named("SrpUIBlur").Base<Engine::Component>();
    type.Stored<&SrpUIBlur::texture>("texture").Scripted();
    type.Stored<&SrpUIBlur::blurFactor>("blurFactor");
    type.Stored<&SrpUIBlur::waveStrength>("waveStrength");
    type.Stored<&SrpUIBlur::totalFactor>("totalFactor");
    type.Stored<&SrpUIBlur::waveWith>("waveWith");
    FiniteField<&SrpUIBlur::blurFactor>(type, "blurFactor");
    FiniteField<&SrpUIBlur::waveStrength>(type, "waveStrength");
    FiniteField<&SrpUIBlur::totalFactor>(type, "totalFactor");
    FiniteField<&SrpUIBlur::waveWith>(type, "waveWith");
    // Execute is overloaded, so the cast picks the PassEvent version.
    type.Method<static_cast<void (SrpUIBlur::*)(PassEvent, PipelineContext&)>(&SrpUIBlur::Execute)>("Execute");
    type.Method<&SrpUIBlur::GetAttributeFlag>("GetAttributeFlag");
}

// Resolves the shader names to ids once, so that Execute works with integers. An empty rawImage is
// tolerated: the picture is then rendered but not shown.
void SrpUIBlur::OnCreate() {
    offsetsID = Engine::PropertyId("_Offsets");
    mainTexID = Engine::PropertyId("_MainTex");
    distortionParamsID = Engine::PropertyId("_Distortion_Params");
    sourceID = Engine::PropertyId("_SrpUIBlurSource");
    rawImage = GetGameObject().GetComponent<Engine::RawImage>();
}

void SrpUIBlur::OnEnable() {
    Features::Instance().AddFeature(this, CameraTagFlag::SceneCamera | CameraTagFlag::UICamera,
                                    PassEvent::BeforeEarlyDrawPass, true, nullptr);
}

void SrpUIBlur::OnDisable() {
    Features::Instance().RemoveFeature(this);
    Dispose();
}

void SrpUIBlur::Dispose() {
    // The raw image lets go first, so it never points at a texture already given back. The cleared
    // references keep a second call from releasing anything twice.
    if (rawImage) {
        rawImage->SetTexture({});
    }
    if (renderTexture) {
        Engine::RenderTexture::ReleaseTemporary(renderTexture);
        renderTexture = {};
    }
    if (tempRenderTexture) {
        Engine::RenderTexture::ReleaseTemporary(tempRenderTexture);
        tempRenderTexture = {};
    }
}

void SrpUIBlur::Execute(PassEvent /*passEvent*/, PipelineContext& context) {
    if (!texture) {
        Dispose();
        return;
    }
    // Without a context or materials the last picture stays up and its textures are kept, unlike a
    // missing source, which frees them.
    if (!context.context || context.resources == nullptr) {
        return;
    }
    const Engine::Ref<Engine::Material>& uiBlur = context.resources->featureMaterials.uiBlur;
    const Engine::Ref<Engine::Material>& wave = context.resources->featureMaterials.waveDistortion;
    if (!uiBlur || !wave) {
        return;
    }
    // At least 1, so that no empty target is requested and the aspect below never divides by zero.
    const int width = std::max(texture->Width(), 1);
    const int height = std::max(texture->Height(), 1);
    // Both textures are created together at one size, so checking the first covers the second. A
    // source going from 512x512 to 1024x512 fails the width test, and the old pair is returned
    // before a new one is taken.
    if (!renderTexture || renderTexture->Width() != width || renderTexture->Height() != height) {
        Dispose();
        const Engine::RenderTextureFormat format = RenderTextures::SupportsRenderTextureFormat(ColorRtForamt::ARGBHalf)
                                                       ? Engine::RenderTextureFormat::ARGBHalf
                                                       : Engine::RenderTextureFormat::ARGB32;
        renderTexture = Engine::RenderTexture::GetTemporary(width, height, 0, format);
        tempRenderTexture = Engine::RenderTexture::GetTemporary(width, height, 0, format);
    }
    const Engine::RenderTargetIdentifier blurred{renderTexture};
    const Engine::RenderTargetIdentifier temporary{tempRenderTexture};
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const auto cmd = Engine::CommandBufferPool::Get("UI Blur");
    cmd->SetRenderTarget(blurred);
    cmd->ClearRenderTarget(true, true, Engine::Color(0, 0, 0, 0));
    uiBlur->SetVector(offsetsID, {0.0f, blurFactor / 512.0f, 0.0f, 0.0f});
    // Any texture reaches the blit as the global of a name of its own.
    cmd->SetGlobalTexture(sourceID, texture);
    cmd->Blit(Engine::RenderTargetIdentifier{{}, sourceID, false}, blurred, uiBlur);
    cmd->SetRenderTarget(temporary);
    cmd->ClearRenderTarget(true, true, Engine::Color(0, 0, 0, 0));
    uiBlur->SetVector(offsetsID, {blurFactor / aspect / 512.0f, 0.0f, 0.0f, 0.0f});
    cmd->Blit(blurred, temporary, uiBlur);
    wave->SetVector(distortionParamsID, {waveStrength, totalFactor, waveWith, 0.0f});
    // A blit needs a target other than its source, hence the second texture. This last one ends in
    // renderTexture, which is the one shown.
    cmd->Blit(temporary, blurred, wave);
    context.context->ExecuteCommandBuffer(*cmd);
    Engine::CommandBufferPool::Release(cmd);
    if (rawImage) {
        rawImage->SetTexture(Engine::Ref<Engine::Texture>(renderTexture.Get()));
    }
}

void SrpUIBlurSetting::Describe(Engine::TypeBuilder<SrpUIBlurSetting>& type) {
    type.Named("SrpEngine.SrpFeatures.SrpUIBlurSetting").Base<SrpFeaturesComponent>();
}

}  // namespace SrpEngine::SrpFeatures
