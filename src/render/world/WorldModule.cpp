#include "render/world/WorldModule.h"

#include "core/engine/SRPEngine.h"
#include "engine/base/Service.h"
#include "engine/content/Resources.h"
#include "engine/graphics/ComputeShader.h"
#include "engine/graphics/Shader.h"
#include "render/core/pipeline/PipelineSteps.h"
#include "render/world/culling/BoundsCullings.h"
#include "render/world/culling/Cullings.h"

namespace SrpEngine {

void RegisterWorldTypes(Engine::TypeRegistry& /*types*/) {
    // The kernels and the draws of the Hi-Z pyramid, by name, for the culling settings that refer to them.
    Engine::Resources::Provide("GenHizMipmap", [] { return Engine::ComputeShader::Find("GenHizMipmap"); });
    Engine::Resources::Provide("Hidden/Corvane/GenHizMipmap",
                               [] { return Engine::Shader::Find("Hidden/Corvane/GenHizMipmap"); });
    Engine::Service<PipelineStepProviders>().cullings = [] { return &Culling::Cullings::Instance(); };
    SRPEngine::AddModule({"BoundsCullings", [] { Modules::BoundsCullings::Instance().Initialize(); },
                          [] { Engine::Service<Modules::BoundsCullings>().Dispose(); }});
    SRPEngine::AddModule({"SceneObjBoundsCullings", [] { Modules::SceneObjBoundsCullings::Instance().Initialize(); },
                          [] { Engine::Service<Modules::SceneObjBoundsCullings>().Dispose(); }});
}

}  // namespace SrpEngine
