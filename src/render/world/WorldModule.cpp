#include "render/world/WorldModule.h"

#include "core/engine/SRPEngine.h"
#include "engine/base/Service.h"
#include "render/core/pipeline/PipelineSteps.h"
#include "render/world/culling/BoundsCullings.h"
#include "render/world/culling/Cullings.h"

namespace SrpEngine {

void RegisterWorldTypes(Engine::TypeRegistry& /*types*/) {
    Engine::Service<PipelineStepProviders>().cullings = [] { return &Culling::Cullings::Instance(); };
    SRPEngine::AddModule({"BoundsCullings", [] { Modules::BoundsCullings::Instance().Initialize(); },
                          [] { Engine::Service<Modules::BoundsCullings>().Dispose(); }});
    SRPEngine::AddModule({"SceneObjBoundsCullings", [] { Modules::SceneObjBoundsCullings::Instance().Initialize(); },
                          [] { Engine::Service<Modules::SceneObjBoundsCullings>().Dispose(); }});
}

}  // namespace SrpEngine
