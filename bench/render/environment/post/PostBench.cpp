#include <algorithm>
#include <array>

#include "core/engine/SRPEngine.h"
#include "engine/base/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderPipeline.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/gl/GlDevice.h"
#include "engine/graphics/volume/Volume.h"
#include "engine/object/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "render/core/RenderCoreModule.h"
#include "render/core/passes/PassesModule.h"
#include "render/core/pipeline/QVFeaturesSettings.h"
#include "render/core/pipeline/WexRenderPipelineAsset.h"
#include "render/environment/post/BloomPost.h"
#include "render/environment/post/DistortCom.h"
#include "render/environment/post/PostModule.h"
#include "support/Goal.h"
#include "support/SteadyFrames.h"

namespace SrpEngine {
namespace {

constexpr int kWidth = 1334;
constexpr int kHeight = 768;

/// A main camera of 1334 x 768 with a bloom volume, drawing an empty scene through the post chain.
struct PostFrame {
    PostFrame() : runtime({.frameStep = 0.02}) {
        Engine::Service<Engine::Console>().enabled = false;
        auto& types = Engine::Service<Engine::TypeRegistry>();
        Engine::RegisterGraphicsTypes(types);
        RegisterRenderCoreTypes(types);
        RegisterPassTypes(types);
        RegisterPostTypes(types);
        auto resources = Engine::Create<PipelineResources>();
        resources->builtinShaders.blit = Engine::Shader::Find("Hidden/Corvane/Copy");
        resources->builtinShaders.finalBlit = Engine::Shader::Find("Hidden/Corvane/Copy");
        resources->postShaders.bloom = Engine::Shader::Find("Hidden/Corvane/BloomPost");
        resources->postShaders.uber = Engine::Shader::Find("Hidden/Corvane/UberPost");
        asset = Engine::Create<WexRenderPipelineAsset>();
        asset->builtinResources = resources;
        asset->srpFeaturesSetting = Engine::Create<SrpFeaturesProfile>();
        asset->optimizeSetting = Engine::Create<PipelineOptimizeSetting>();
        asset->featuresSetting = Engine::Create<FeaturesSettings>();
        asset->postProcessing.scenePostProcessing = PipelinePostProcessingSetting::Bloom;
        Engine::Service<Engine::RenderPipelines>().SetAsset(asset);
        SRPEngine::StartUpEngine();

        target = Engine::Create<Engine::RenderTexture>(kWidth, kHeight, 24);
        auto object = Engine::GameObject::Create("MainCamera");
        object->SetTag("MainCamera");
        auto camera = object->AddComponent<Engine::Camera>();
        camera->SetTargetTexture(target);
        camera->clearFlags = Engine::CameraClearFlags::SolidColor;
        camera->backgroundColor = {2, 1, 0.5f, 1};
        auto profile = Engine::Create<Engine::VolumeProfile>();
        auto bloom = profile->Add<Bloom>();
        bloom->intensity.Override(1.0f);
        object->AddComponent<Engine::Volume>()->SetSharedProfile(profile);
    }

    ~PostFrame() { SRPEngine::DisposeEngine(); }

    Engine::Runtime runtime;
    Engine::Ref<WexRenderPipelineAsset> asset;
    Engine::Ref<Engine::RenderTexture> target;
};

/// Waits for the GPU by reading one pixel of the target.
void Sync(const Engine::Ref<Engine::RenderTexture>& target) {
    std::array<uint8_t, 4> pixel{};
    Engine::Graphics::SetRenderTarget(target);
    Engine::Service<Engine::Gl::Device>().ReadPixels({0, 0}, {1, 1}, false, pixel.data());
    benchmark::DoNotOptimize(pixel.data());
}

void PostChainInThePipeline(benchmark::State& state) {
    PostFrame frame;
    frame.runtime.StepFrames(3);
    for (auto _ : state) {
        frame.runtime.StepFrame();
        Sync(frame.target);
    }
}

/// The same clear, prefilter, pyramid, walk back up and composite, blitted directly between textures.
void SameShadersBlittedDirectly(benchmark::State& state) {
    PostFrame frame;
    const auto source = Engine::Create<Engine::RenderTexture>(kWidth, kHeight, 24);
    const auto bloom = Engine::Create<Engine::Material>(Engine::Shader::Find("Hidden/Corvane/BloomPost"));
    bloom->SetVector("_Params", {0.68f, 65472.0f, 0.79f, 0.4f});
    const auto uber = Engine::Create<Engine::Material>(Engine::Shader::Find("Hidden/Corvane/UberPost"));
    uber->EnableKeyword("_BLOOM");
    uber->SetVector("_Bloom_Params", {1, 1, 1, 1});
    const int levels = BloomPost::LevelCount(kWidth, kHeight, 8);
    std::array<Engine::Ref<Engine::RenderTexture>, 8> down;
    std::array<Engine::Ref<Engine::RenderTexture>, 8> up;
    for (int level = 0, width = kWidth, height = kHeight; level < levels; ++level) {
        const auto format = Engine::RenderTextureFormat::RGB111110Float;
        down[static_cast<size_t>(level)] = Engine::Create<Engine::RenderTexture>(width, height, 0, format);
        up[static_cast<size_t>(level)] = Engine::Create<Engine::RenderTexture>(width, height, 0, format);
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
    }
    for (auto _ : state) {
        Engine::Graphics::SetRenderTarget(source);
        Engine::Graphics::ClearRenderTarget(true, true, {2, 1, 0.5f, 1});
        Engine::Graphics::Blit(source, down[0], bloom.Get(), 0);
        for (size_t level = 1; level < static_cast<size_t>(levels); ++level) {
            Engine::Graphics::Blit(down[level - 1], up[level], bloom.Get(), 1);
            Engine::Graphics::Blit(up[level], down[level], bloom.Get(), 2);
        }
        for (int level = levels - 2; level >= 0; --level) {
            const auto index = static_cast<size_t>(level);
            bloom->SetTexture("_MainTexLowMip", level == levels - 2 ? down[index + 1] : up[index + 1]);
            Engine::Graphics::Blit(down[index], up[index], bloom.Get(), 3);
        }
        uber->SetTexture("_Bloom_Texture", up[0]);
        Engine::Graphics::Blit(source, frame.target, uber.Get(), 0);
        Sync(frame.target);
    }
}

/// A main camera with every post effect and the scene distortion on, at a small size: the counters, not the time,
/// are what this measures.
struct EveryEffectFrame {
    EveryEffectFrame() : runtime({.frameStep = 0.02}) {
        Engine::Service<Engine::Console>().enabled = false;
        auto& types = Engine::Service<Engine::TypeRegistry>();
        Engine::RegisterGraphicsTypes(types);
        RegisterRenderCoreTypes(types);
        RegisterPassTypes(types);
        RegisterPostTypes(types);
        auto resources = Engine::Create<PipelineResources>();
        resources->builtinShaders.blit = Engine::Shader::Find("Hidden/Corvane/Copy");
        resources->builtinShaders.finalBlit = Engine::Shader::Find("Hidden/Corvane/Copy");
        resources->builtinShaders.copyDepth = Engine::Shader::Find("Hidden/Corvane/CopyDepth");
        PipelineResources::PostShaders& shaders = resources->postShaders;
        shaders.bloom = Engine::Shader::Find("Hidden/Corvane/BloomPost");
        shaders.uber = Engine::Shader::Find("Hidden/Corvane/UberPost");
        shaders.colorLut = Engine::Shader::Find("Hidden/Corvane/ColorLutPost");
        shaders.depthOfField = Engine::Shader::Find("Hidden/Corvane/DepthOfFieldPost");
        shaders.ambientOcclusion = Engine::Shader::Find("Hidden/Corvane/AmbientOcclusionPost");
        shaders.motionBlur = Engine::Shader::Find("Hidden/Corvane/MotionBlurPost");
        resources->postMaterials.radiaBlurMat =
            Engine::Create<Engine::Material>(Engine::Shader::Find("Hidden/Corvane/RadiaBlurPost"));
        asset = Engine::Create<WexRenderPipelineAsset>();
        asset->builtinResources = resources;
        asset->srpFeaturesSetting = Engine::Create<SrpFeaturesProfile>();
        asset->optimizeSetting = Engine::Create<PipelineOptimizeSetting>();
        auto features = Engine::Create<QVFeaturesSettings>();
        features->sceneDistortSetting.enable = true;
        asset->featuresSetting = features;
        asset->postProcessing.scenePostProcessing = 127;
        Engine::Service<Engine::RenderPipelines>().SetAsset(asset);
        SRPEngine::StartUpEngine();

        target = Engine::Create<Engine::RenderTexture>(320, 180, 24);
        auto object = Engine::GameObject::Create("MainCamera");
        object->SetTag("MainCamera");
        auto camera = object->AddComponent<Engine::Camera>();
        camera->SetTargetTexture(target);
        camera->clearFlags = Engine::CameraClearFlags::SolidColor;
        camera->backgroundColor = {2, 1, 0.5f, 1};
        auto profile = Engine::Create<Engine::VolumeProfile>();
        profile->Add<Bloom>(true)->intensity.SetValue(1.0f);
        profile->Add<DepthOfField>(true)->mode.SetValue(DepthOfFieldMode::Kernels);
        profile->Add<AmbientOcclusion>(true)->openSSAO.SetValue(true);
        profile->Add<ColorAdjustments>(true)->saturation.SetValue(20.0f);
        auto wave = profile->Add<Distortion>(true);
        wave->mode.SetValue(DistortionMode::Wave);
        auto radial = profile->Add<RadiaBlur>(true);
        radial->blurFactor.SetValue(0.05f);
        radial->distortStrength.SetValue(0.5f);
        profile->Add<MotionBlur>(true)->waveStrength.SetValue(1.0f);
        object->AddComponent<Engine::Volume>()->SetSharedProfile(profile);
        auto distort = Engine::GameObject::Create("distort")->AddComponent<Game::DistortCom>();
        distort->material = Engine::Create<Engine::Material>(Engine::Shader::Find("Hidden/Corvane/SceneDistort"));
    }

    ~EveryEffectFrame() { SRPEngine::DisposeEngine(); }

    Engine::Runtime runtime;
    Engine::Ref<WexRenderPipelineAsset> asset;
    Engine::Ref<Engine::RenderTexture> target;
};

/// Frames after the first few: what they allocate, what GL objects they make and which names they look up.
void SteadyFrameWithEveryEffect(benchmark::State& state) {
    EveryEffectFrame frame;
    Bench::MeasureSteadyFrames(state, frame.runtime);
}

const Bench::CounterGoal kEveryEffectAllocations("A steady frame with every post effect allocates nothing",
                                                 SteadyFrameWithEveryEffect, "allocations per frame", 0.0);
const Bench::CounterGoal kEveryEffectObjects("A steady frame with every post effect makes no GL object",
                                             SteadyFrameWithEveryEffect, "GL objects per frame", 0.0);
const Bench::CounterGoal kEveryEffectNames("A steady frame with every post effect hashes no name",
                                           SteadyFrameWithEveryEffect, "names looked up per frame", 0.0);

const Bench::Goal kPostChain("Bloom and the uber composite at 1334x768, against the same shaders blitted directly",
                             PostChainInThePipeline, SameShadersBlittedDirectly, 1.15);

}  // namespace
}  // namespace SrpEngine
