/*
 * Produces a blurred glow texture from the camera's picture and leaves it, with its parameters, in
 * the shared UberData for a later composite. IsOpening caches the Bloom component, and Execute
 * hands over to Render when that component and the pipeline settings exist. Render prefilters the
 * picture into level 0, blurs down through halved levels, then combines them upwards. All
 * temporary targets but the result are released by the same command buffer.
 */
#include "render/environment/post/BloomPost.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/graphics/CommandBuffer.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderContext.h"
#include "engine/graphics/Texture.h"
#include "render/core/pipeline/Cameras.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/pipeline/PipelineResources.h"
#include "render/core/pipeline/PipelineSettings.h"
#include "render/core/targets/RenderBufferAction.h"
#include "render/core/targets/RenderTextures.h"

namespace SrpEngine {

int BloomConstantBuffer::bloomParams = -1;
int BloomConstantBuffer::mainTexLowMip = -1;
int BloomConstantBuffer::bloomMipUp[kMaxLevels] = {};
int BloomConstantBuffer::bloomMipDown[kMaxLevels] = {};

// Each level has its own pair of names, from _BloomMipUp0 and _BloomMipDown0 up to index 7, so
// that all levels can be allocated at once.
void BloomConstantBuffer::Fill() {
    bloomParams = Engine::PropertyId("_Params");
    mainTexLowMip = Engine::PropertyId("_MainTexLowMip");
    for (int level = 0; level < kMaxLevels; ++level) {
        bloomMipUp[level] = Engine::PropertyId("_BloomMipUp" + std::to_string(level));
        bloomMipDown[level] = Engine::PropertyId("_BloomMipDown" + std::to_string(level));
    }
}

namespace {

Engine::RenderTargetIdentifier Target(int id) {
    return {{}, id, false};
}

Engine::RenderTextureFormat Format(ColorRtForamt format) {
    return static_cast<Engine::RenderTextureFormat>(RenderTextures::GetRenderTextureFormat(format, false));
}

}  // namespace

BloomPost::BloomPost(UberData& data) : uberData(data) {
    BloomConstantBuffer::Fill();
}

// Takes floor(log2(longer side) - 1), held between 1 and the setting. For 100 x 50 that is
// floor(6.64 - 1) = 5 levels, with longer sides 100, 50, 25, 12 and 6; a pyramidSize of 3 would
// cut it to 3.
int BloomPost::LevelCount(int width, int height, int pyramidSize) {
    const int most = std::clamp(pyramidSize, 1, BloomConstantBuffer::kMaxLevels);
    const int longer = std::max(width, height);
    // Keeps zero and negative sizes away from log2, whose result could not be converted to an int.
    if (longer < 2) {
        return 1;
    }
    const auto levels = static_cast<int>(std::floor(std::log2(static_cast<float>(longer)) - 1.0f));
    return std::clamp(levels, 1, most);
}

Engine::Vector4 BloomPost::DirtScaleOffset(float dirtRatio, float screenRatio) {
    Engine::Vector4 scaleOffset(1.0f, 1.0f, 0.0f, 0.0f);
    if (dirtRatio > screenRatio) {
        scaleOffset.x = screenRatio / dirtRatio;
        scaleOffset.z = (1.0f - scaleOffset.x) * 0.5f;
    } else if (dirtRatio < screenRatio) {
        scaleOffset.y = dirtRatio / screenRatio;
        scaleOffset.w = (1.0f - scaleOffset.y) * 0.5f;
    }
    return scaleOffset;
}

bool BloomPost::IsOpening(PipelineContext& context) {
    if (!context.postProcessing ||
        !context.postProcessing->IsOpenPostComponent(context, PipelinePostProcessingSetting::Bloom)) {
        return false;
    }
    bloom = PostStack().GetComponent<Bloom>();
    return bloom && bloom->intensity.Value() > 0.0f;
}

void BloomPost::Execute(ProcessStep processStep, PipelineContext& context) {
    if (processStep == ProcessStep::CamerRender && bloom && context.postProcessing && context.resources) {
        Render(context);
    }
}

void BloomPost::Render(PipelineContext& context) {
    const PipelinePostProcessingSetting& setting = *context.postProcessing;
    int width = 0;
    int height = 0;
    RenderTextures::GetRenderTextureSize(ValidSize(setting.bloomPrefilterSize), width, height);
    const Engine::Ref<Engine::Material> material = context.TryGetSharedMaterial(context.resources->postShaders.bloom);
    RenderTarget& targets = *RenderTarget::Instance();
    if (width < 1 || height < 1 || !material || targets.IntermediateIndex() == -1) {
        return;
    }
    const int levels = LevelCount(width, height, setting.bloomPyramidSize);
    // The threshold is set in gamma space but compared in linear space, hence the conversion; half
    // of it is passed along in the last component.
    const float threshold = Engine::GammaToLinear(bloom->threshold.Value());
    // Remaps scatter so that neither end is reached: 0 becomes 0.05, 0.7 becomes 0.68 and 1
    // becomes 0.95.
    const float scatter = Engine::Lerp(0.05f, 0.95f, bloom->scatter.Value());
    material->SetVector(BloomConstantBuffer::bloomParams,
                        Engine::Vector4(scatter, bloom->clamp.Value(), threshold, threshold * 0.5f));

    const int* down = BloomConstantBuffer::bloomMipDown;
    const int* up = BloomConstantBuffer::bloomMipUp;
    const auto cmd = Engine::CommandBufferPool::Get("PostPosing Bloom");
    const Engine::RenderTextureFormat prefilterFormat = Format(ColorRtForamt::RGB111110Float);
    cmd->GetTemporaryRT(down[0], width, height, 0, Engine::FilterMode::Bilinear, prefilterFormat);
    cmd->GetTemporaryRT(up[0], width, height, 0, Engine::FilterMode::Bilinear, prefilterFormat);
    cmd->Blit(targets.GetIntermediateColorRT(), Target(down[0]), material, 0);

    const Engine::RenderTextureFormat pyramidFormat = Format(setting.bloomPyramidFormat);
    for (int level = 1; level < levels; ++level) {
        // Odd sizes round down, and the floor of 1 keeps a narrow picture valid: a height of 5
        // goes 2, 1, 1.
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
        cmd->GetTemporaryRT(down[level], width, height, 0, Engine::FilterMode::Bilinear, pyramidFormat);
        cmd->GetTemporaryRT(up[level], width, height, 0, Engine::FilterMode::Bilinear, pyramidFormat);
        // The up target doubles as scratch space here: the first pass shrinks the level above into
        // it, the second filters it into the down target. Its content is free to be overwritten on
        // the way back up.
        cmd->Blit(Target(down[level - 1]), Target(up[level]), material, 1);
        cmd->Blit(Target(up[level]), Target(down[level]), material, 2);
    }
    // The lowest level has no upsampled version, so the first step reads its down target. With 4
    // levels, level 2 combines with down[3], level 1 with up[2] and level 0 with up[1], leaving
    // the result in up[0]. With one level the loop does not run.
    for (int level = levels - 2; level >= 0; --level) {
        const int lowMip = level == levels - 2 ? down[levels - 1] : up[level + 1];
        cmd->SetGlobalTexture(BloomConstantBuffer::mainTexLowMip, Target(lowMip));
        RenderTarget::WrapperTarget(*cmd, Target(up[level]), RenderBufferAction::ColorOnlyStore());
        cmd->Blit(Target(down[level]), Target(up[level]), material, 3);
    }
    // One level has no walk back up: the prefilter result is the bloom.
    const int result = levels > 1 ? up[0] : down[0];
    // The result is spared because the composite samples it after this command buffer has run; it
    // is still allocated when this method returns.
    for (int level = 0; level < levels; ++level) {
        if (down[level] != result) {
            cmd->ReleaseTemporaryRT(down[level]);
        }
        if (up[level] != result) {
            cmd->ReleaseTemporaryRT(up[level]);
        }
    }
    context.context->ExecuteCommandBuffer(*cmd);
    Engine::CommandBufferPool::Release(cmd);
    targets.RevertRenderTarget(context);

    const Engine::Color tint = bloom->tint.Value().Linear();
    uberData.bloomIsActed = true;
    uberData.bloomParams = Engine::Vector4(bloom->intensity.Value(), tint.r, tint.g, tint.b);
    // This is a property id, not a texture object, so it is valid for as long as the temporary
    // target stays allocated under that name.
    uberData.bloomTexture = result;
    const Engine::Ref<Engine::Texture>& dirt = bloom->dirtTexture.Value();
    // Without a dirt texture, black fills the slot, so the composite still has a texture to
    // sample.
    uberData.bloomDirtTexture = dirt ? dirt : Engine::Ref<Engine::Texture>(&Engine::Texture::Builtin("black"));
    uberData.bloomDirtScaleOffset = Engine::Vector4(1.0f, 1.0f, 0.0f, 0.0f);
    const int screenHeight = Cameras::camerHeight();
    // Both heights are divisors. If either is zero, the identity scale set above stays.
    if (dirt && dirt->Height() > 0 && screenHeight > 0) {
        uberData.bloomDirtScaleOffset =
            DirtScaleOffset(static_cast<float>(dirt->Width()) / static_cast<float>(dirt->Height()),
                            static_cast<float>(Cameras::cameraWidth()) / static_cast<float>(screenHeight));
    }
    uberData.bloomDirtIntensity = bloom->dirtIntensity.Value();
}

}  // namespace SrpEngine
