/*
 * Makes the post-processing types, shaders and pipeline step known to the engine.
 * RegisterPostTypes is the full entry point: it adds the types to the registry, provides the
 * shaders by name and ends by installing the step factory. InstallPostSteps can also be called
 * alone where only the step is wanted.
 */
#include "render/environment/post/PostModule.h"

#include <string>

#include "engine/base/Service.h"
#include "engine/content/Resources.h"
#include "engine/graphics/Shader.h"
#include "engine/object/TypeRegistry.h"
#include "render/environment/post/DistortCom.h"
#include "render/environment/post/PostEffectHelper.h"
#include "render/environment/post/PostEffects.h"
#include "render/environment/post/PostProcessing.h"
#include "render/environment/post/QualityControlPostEffects.h"
#include "render/environment/post/SRPLensFlare.h"
#include "render/environment/post/TAAFeature.h"

namespace SrpEngine {

void RegisterPostTypes(Engine::TypeRegistry& types) {
    types
        .Add<Bloom, DepthOfField, ColorAdjustments, ColorLookup, Tonemapping, WhiteBalance, AmbientOcclusion, RadiaBlur,
             MotionBlur, Distortion, TemporalAntiAliasing, Game::DistortCom, SrpFeatures::SceneDistortSetting,
             Game::TAAPassSetting, Game::CameraSettingPassSetting, Game::TAAFeature, SrpFeatures::SpriteData,
             SrpFeatures::LensFlareAsset, SrpFeatures::FlareLightData, SrpFeatures::LensFareCom, Game::LensFareCom,
             SrpFeatures::SRPLensFlareSetting, Game::PostEffectHelper, Game::RadiaBlurHelper, Game::MotionBlurHelper>();
    types.Add<Game::PostEffects, Game::UICameraPostEffect, Corvane::QualityControlPostEffects>();
    // The post shaders, by name, for the pipeline resources that refer to them as built-in assets.
    for (const char* shader :
         {"Hidden/Corvane/BloomPost", "Hidden/Corvane/UberPost", "Hidden/Corvane/ColorLutPost",
          "Hidden/Corvane/DepthOfFieldPost", "Hidden/Corvane/AmbientOcclusionPost", "Hidden/Corvane/MotionBlurPost",
          "Hidden/Corvane/RadiaBlurPost", "Hidden/Corvane/SceneDistort", "Hidden/Corvane/TAA"}) {
        // The lookup sits inside the callback, so Find runs when the callback is invoked and not
        // during registration. The name is captured as a std::string, which gives each callback
        // its own copy instead of the loop's pointer.
        Engine::Resources::Provide(shader, [name = std::string(shader)] { return Engine::Shader::Find(name); });
    }
    InstallPostSteps();
}

void InstallPostSteps() {
    // This stores a factory, not an instance: each call builds a new PostProcessing with its own
    // UberData and step list. Installing twice just assigns an equivalent factory again.
    Engine::Service<PipelineStepProviders>().postProcessing = [] { return std::make_unique<PostProcessing>(); };
}

}  // namespace SrpEngine
