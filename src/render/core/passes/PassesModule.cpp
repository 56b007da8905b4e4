/*
 * Adds the projector setting to the type registry and gives the pipeline's step providers a
 * factory each for lights, main shadow and depth map, so a step object is built when its provider
 * is called, not at registration.
 */
#include "render/core/passes/PassesModule.h"

#include "engine/base/Service.h"
#include "engine/object/TypeRegistry.h"
#include "render/core/passes/DepthMap.h"
#include "render/core/passes/ForwardLight.h"
#include "render/core/passes/MainShadowmap.h"
#include "render/core/passes/Projection.h"

namespace SrpEngine {

void RegisterPassTypes(Engine::TypeRegistry& types) {
    types.Add<SrpFeatures::SceneShadowProjectorSetting>();
    InstallPassSteps();
}

void InstallPassSteps() {
    PipelineStepProviders& providers = Engine::Service<PipelineStepProviders>();
    providers.forwardLight = [] { return std::make_unique<ForwardLight>(); };
    providers.mainShadowmap = [] { return std::make_unique<MainShadowmap>(); };
    providers.depthMap = [] { return std::make_unique<DepthMap>(); };
}

}  // namespace SrpEngine
