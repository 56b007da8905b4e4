#include "render/environment/post/PostModule.h"

#include "engine/base/Service.h"
#include "engine/object/TypeRegistry.h"
#include "render/environment/post/PostProcessing.h"

namespace SrpEngine {

void RegisterPostTypes(Engine::TypeRegistry& types) {
    types.Add<Bloom, DepthOfField, ColorAdjustments, ColorLookup, Tonemapping, WhiteBalance, AmbientOcclusion,
              RadiaBlur, MotionBlur, Distortion, TemporalAntiAliasing>();
    InstallPostSteps();
}

void InstallPostSteps() {
    Engine::Service<PipelineStepProviders>().postProcessing = [] { return std::make_unique<PostProcessing>(); };
}

}  // namespace SrpEngine
