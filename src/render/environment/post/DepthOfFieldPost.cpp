/*
 * Records the depth-of-field blur of the current intermediate colour target and writes the result
 * back into that same target. IsOpening fetches the volume component that Execute and both render
 * paths read, so Execute relies on the IsOpening before it. Each path copies the picture, derives
 * circles of confusion, blurs at half size and composites over the source. Temporary targets are
 * addressed by the static property ids, which are -1 until the constructor fills them.
 */
#include "render/environment/post/DepthOfFieldPost.h"

#include <algorithm>

#include "engine/graphics/Camera.h"
#include "engine/graphics/CommandBuffer.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderContext.h"
#include "render/core/pipeline/Cameras.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/pipeline/PipelineResources.h"
#include "render/core/pipeline/PipelineSettings.h"
#include "render/core/targets/RenderTextures.h"

namespace SrpEngine {

int DepthOfFieldConstantBuffer::blurTexture = -1;
int DepthOfFieldConstantBuffer::colorTexture = -1;
int DepthOfFieldConstantBuffer::cocParams = -1;
int DepthOfFieldConstantBuffer::newCoCParams = -1;
int DepthOfFieldConstantBuffer::fullCoCTexture = -1;
int DepthOfFieldConstantBuffer::halfCoCTexture = -1;
int DepthOfFieldConstantBuffer::pingTexture = -1;
int DepthOfFieldConstantBuffer::pongTexture = -1;
int DepthOfFieldConstantBuffer::offsets = -1;
int DepthOfFieldConstantBuffer::depthProjectionParams = -1;

void DepthOfFieldConstantBuffer::Fill() {
    blurTexture = Engine::PropertyId("_BlurTexture");
    colorTexture = Engine::PropertyId("_ColorTexture");
    cocParams = Engine::PropertyId("_CoCParams");
    newCoCParams = Engine::PropertyId("_NewCoCParams");
    fullCoCTexture = Engine::PropertyId("_FullCoCTexture");
    halfCoCTexture = Engine::PropertyId("_HalfCoCTexture");
    pingTexture = Engine::PropertyId("_PingTexture");
    pongTexture = Engine::PropertyId("_PongTexture");
    offsets = Engine::PropertyId("_Offsets");
    depthProjectionParams = Engine::PropertyId("_DepthProjectionParams");
}

namespace {

namespace Pass {
// Indices into the depth-of-field shader, so they must follow the order of its passes. From
// kBokehSmall on, the four kernel sizes take 8 to 11 in a row, because RenderKernels adds the size
// to the first index.
constexpr int kGaussianCoC = 0;
constexpr int kGaussianPrefilter = 1;
constexpr int kGaussianBlurH = 2;
constexpr int kGaussianBlurV = 3;
constexpr int kGaussianComposite = 4;
constexpr int kKernelCoC = 5;
constexpr int kKernelPrefilter = 6;
constexpr int kKernelComposite = 7;
constexpr int kBokehSmall = 8;
constexpr int kDirectionalBlur = 13;
}  // namespace Pass

/// 24 mm of film, the height of the picture that the lens model assumes.
constexpr float kFilmHeight = 0.024f;

Engine::RenderTargetIdentifier Target(int id) {
    return {{}, id, false};
}

}  // namespace

DepthOfFieldPost::DepthOfFieldPost() : supportR16(RenderTextures::SupportsRenderTextureFormat(ColorRtForamt::RHalf)) {
    DepthOfFieldConstantBuffer::Fill();
}

float DepthOfFieldPost::GaussianMaxRadius(int width, float setting) {
    // Scales the setting with half the target width, up to a cap of 2. At width 1920 a setting of
    // 1.5 gives 960 / 1080 * 1.5 = 1.33; at 3840 it would be 2.67 and is cut to 2.
    return std::min(static_cast<float>(width / 2) / 1080.0f * setting, 2.0f);
}

Engine::Vector4 DepthOfFieldPost::KernelCoCParams(const DepthOfField& settings, int width, int height) {
    // Millimetres become metres, the unit of the focus distance and of the film height.
    const float f = settings.focalLength.Value() / 1000.0f;
    // The bound keeps focus - f from going negative, which would leave no meaningful distance
    // between the focus and the lens.
    const float focus = std::max(settings.focusDistance.Value(), f);
    const float aperture = settings.aperture.Value();
    const auto kernel = static_cast<float>(std::clamp(static_cast<int>(settings.kernelSize.Value()), 0, 3));
    const auto h = static_cast<float>(height);
    // The largest circle grows with the kernel: 6, 10, 14 or 18 rows as a share of the height. At
    // 1080 rows size 3 gives 18 / 1080 = 0.0167; for that size the cap of 0.05 takes over below
    // 360 rows.
    const float maxCoC = std::min(0.05f, (kernel * 4.0f + 6.0f) / h);
    // With the focus on the lens itself everything beyond it is out of focus: a tiny distance in place of none
    // keeps the coefficient finite, and the shader clamps the blur to its largest.
    const float toFocus = std::max(focus - f, 1.0e-6f);
    // With 50 mm, aperture 5, focus at 10 m and 1080 rows this is 0.0025 / (2 * 5 * 9.95 * 0.024),
    // about 0.00105. The height is in the divisor, so 2160 rows halve it.
    const float coefficient = f * f / (2.0f * aperture * toFocus * kFilmHeight * h / 1080.0f);
    return {focus, coefficient, maxCoC, 1.0f / (static_cast<float>(width) / h)};
}

bool DepthOfFieldPost::IsOpening(PipelineContext& context) {
    // The camera's settings are asked first; when they refuse, the component reference keeps its
    // earlier value, so only a true result makes it valid for Execute.
    if (!context.postProcessing ||
        !context.postProcessing->IsOpenPostComponent(context, PipelinePostProcessingSetting::DepthOfField)) {
        return false;
    }
    depthOfField = PostStack().GetComponent<DepthOfField>();
    return depthOfField && depthOfField->mode.Value() != DepthOfFieldMode::Off;
}

void DepthOfFieldPost::Execute(ProcessStep processStep, PipelineContext& context) {
    if (processStep != ProcessStep::CamerRender || !depthOfField || !context.resources || !context.context ||
        !context.camera) {
        return;
    }
    const DepthOfFieldMode mode = depthOfField->mode.Value();
    const int width = Cameras::cameraWidth();
    const int height = Cameras::camerHeight();
    const Engine::Ref<Engine::Material> material =
        context.TryGetSharedMaterial(context.resources->postShaders.depthOfField);
    // Modes other than the two drawn ones end here, so the else below means Kernels. A side under
    // 2 pixels would give half-size targets of 0, and index -1 leaves no intermediate target to
    // blur.
    if ((mode != DepthOfFieldMode::Gaussian && mode != DepthOfFieldMode::Kernels) || !material || width < 2 ||
        height < 2 || RenderTarget::Instance()->IntermediateIndex() == -1) {
        return;
    }
    material->SetVector(DepthOfFieldConstantBuffer::depthProjectionParams, DepthProjectionParams(*context.camera));
    const auto cmd = Engine::CommandBufferPool::Get("PostPosing DepthOfField");
    if (mode == DepthOfFieldMode::Gaussian) {
        RenderGaussian(context, *cmd, material, width, height);
    } else {
        RenderKernels(context, *cmd, material, width, height);
    }
    context.context->ExecuteCommandBuffer(*cmd);
    Engine::CommandBufferPool::Release(cmd);
    // The blits have bound other targets, so this has to follow the execution of the buffer.
    RenderTarget::Instance()->RevertRenderTarget(context);
}

void DepthOfFieldPost::RenderGaussian(PipelineContext& /*context*/, Engine::CommandBuffer& cmd,
                                      const Engine::Ref<Engine::Material>& material, int width, int height) {
    using Ids = DepthOfFieldConstantBuffer;
    const float start = depthOfField->gaussianStart.Value();
    // An end before the start is lifted to it: 10 and 5 become 10 and 10, never an inverted range.
    const float end = std::max(start, depthOfField->gaussianEnd.Value());
    material->SetVector(
        Ids::cocParams,
        Engine::Vector4(start, end, GaussianMaxRadius(width, depthOfField->gaussianMaxRadius.Value()), 0.0f));

    const int halfWidth = width / 2;
    const int halfHeight = height / 2;
    const auto colorFormat = static_cast<Engine::RenderTextureFormat>(
        RenderTextures::GetRenderTextureFormat(ColorRtForamt::RGB111110Float, false));
    const auto cocFormat = supportR16 ? Engine::RenderTextureFormat::RHalf : Engine::RenderTextureFormat::R8;
    cmd.GetTemporaryRT(Ids::colorTexture, width, height, 0, Engine::FilterMode::Bilinear, colorFormat);
    cmd.GetTemporaryRT(Ids::pingTexture, halfWidth, halfHeight, 0, Engine::FilterMode::Bilinear, colorFormat);
    cmd.GetTemporaryRT(Ids::pongTexture, halfWidth, halfHeight, 0, Engine::FilterMode::Bilinear, colorFormat);
    cmd.GetTemporaryRT(Ids::fullCoCTexture, width, height, 0, Engine::FilterMode::Bilinear, cocFormat);
    cmd.GetTemporaryRT(Ids::halfCoCTexture, halfWidth, halfHeight, 0, Engine::FilterMode::Bilinear, cocFormat);

    const Engine::RenderTargetIdentifier source = RenderTarget::Instance()->GetIntermediateColorRT();
    // The composite writes into the source and should not read it at the same time, so this copy
    // of the picture is what the later passes take as input.
    cmd.Blit(source, Target(Ids::colorTexture));
    cmd.Blit(Target(Ids::colorTexture), Target(Ids::fullCoCTexture), material, Pass::kGaussianCoC);
    cmd.Blit(Target(Ids::fullCoCTexture), Target(Ids::halfCoCTexture));
    cmd.Blit(Target(Ids::colorTexture), Target(Ids::pingTexture), material, Pass::kGaussianPrefilter);
    // The two blur passes go from ping to pong and back, so the finished blur lies in ping, which
    // is therefore the one bound as the blur texture.
    cmd.Blit(Target(Ids::pingTexture), Target(Ids::pongTexture), material, Pass::kGaussianBlurH);
    cmd.Blit(Target(Ids::pongTexture), Target(Ids::pingTexture), material, Pass::kGaussianBlurV);
    cmd.SetGlobalTexture(Ids::blurTexture, Target(Ids::pingTexture));
    cmd.Blit(Target(Ids::colorTexture), source, material, Pass::kGaussianComposite);

    for (const int id :
         {Ids::colorTexture, Ids::pingTexture, Ids::pongTexture, Ids::fullCoCTexture, Ids::halfCoCTexture}) {
        cmd.ReleaseTemporaryRT(id);
    }
}

void DepthOfFieldPost::RenderKernels(PipelineContext& /*context*/, Engine::CommandBuffer& cmd,
                                     const Engine::Ref<Engine::Material>& material, int width, int height) {
    using Ids = DepthOfFieldConstantBuffer;
    material->SetVector(Ids::newCoCParams, KernelCoCParams(*depthOfField, width, height));

    const int halfWidth = width / 2;
    const int halfHeight = height / 2;
    constexpr auto kColor = Engine::RenderTextureFormat::ARGB32;
    const auto cocFormat = supportR16 ? Engine::RenderTextureFormat::RHalf : Engine::RenderTextureFormat::R8;
    cmd.GetTemporaryRT(Ids::colorTexture, width, height, 0, Engine::FilterMode::Bilinear, kColor);
    cmd.GetTemporaryRT(Ids::fullCoCTexture, width, height, 0, Engine::FilterMode::Bilinear, cocFormat);
    cmd.GetTemporaryRT(Ids::blurTexture, halfWidth, halfHeight, 0, Engine::FilterMode::Bilinear, kColor);
    cmd.GetTemporaryRT(Ids::pongTexture, halfWidth, halfHeight, 0, Engine::FilterMode::Bilinear, kColor);
    cmd.GetTemporaryRT(Ids::pingTexture, halfWidth, halfHeight, 0, Engine::FilterMode::Bilinear, kColor);

    const Engine::RenderTargetIdentifier source = RenderTarget::Instance()->GetIntermediateColorRT();
    const int kernel = static_cast<int>(depthOfField->kernelSize.Value());
    cmd.Blit(source, Target(Ids::colorTexture));
    cmd.Blit(Target(Ids::colorTexture), Target(Ids::fullCoCTexture), material, Pass::kKernelCoC);
    cmd.Blit(Target(Ids::colorTexture), Target(Ids::blurTexture), material, Pass::kKernelPrefilter);
    cmd.Blit(Target(Ids::blurTexture), Target(Ids::pongTexture), material,
             Pass::kBokehSmall + std::clamp(kernel, 0, 3));

    const float blurFactor = depthOfField->blurFactor.Value();
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    // The offset is a global set within the buffer because it changes between the two blits; a
    // material value set while recording would be the same for both.
    cmd.SetGlobalVector(Ids::offsets, Engine::Vector4(0.0f, blurFactor / 512.0f, 0.0f, 0.0f));
    cmd.Blit(Target(Ids::pongTexture), Target(Ids::pingTexture), material, Pass::kDirectionalBlur);
    // Dividing by the aspect makes the sideways step as long in pixels as the upright one: at 1920
    // x 1080 and factor 1 both are about 2.1 full-size pixels (1080 / 512 and 1920 / 1.78 / 512).
    cmd.SetGlobalVector(Ids::offsets, Engine::Vector4(blurFactor / aspect / 512.0f, 0.0f, 0.0f, 0.0f));
    cmd.Blit(Target(Ids::pingTexture), Target(Ids::pongTexture), material, Pass::kDirectionalBlur);
    cmd.Blit(Target(Ids::pongTexture), Target(Ids::blurTexture));
    cmd.Blit(Target(Ids::colorTexture), source, material, Pass::kKernelComposite);

    for (const int id :
         {Ids::colorTexture, Ids::fullCoCTexture, Ids::blurTexture, Ids::pongTexture, Ids::pingTexture}) {
        cmd.ReleaseTemporaryRT(id);
    }
}

}  // namespace SrpEngine
