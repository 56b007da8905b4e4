/*
 * Reaches the one shared culling step through the service registry, and on the dispose step, the
 * only one it acts on, gives up the pyramid.
 */
#include "render/world/culling/Cullings.h"

#include "engine/base/Service.h"

namespace SrpEngine::Culling {

Cullings& Cullings::Instance() {
    return Engine::Service<Cullings>();
}

void Cullings::Execute(ProcessStep processStep, PipelineContext& pipelineContext) {
    if (processStep == ProcessStep::PipelineDispose) {
        hizGenerator.ReleaseHizMipmap(&pipelineContext);
    }
}

}  // namespace SrpEngine::Culling
