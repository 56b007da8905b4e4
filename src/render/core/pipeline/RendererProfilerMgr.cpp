/*
 * Keeps the profiler's list of raw source pointers, which it doesn't own, so a source has to
 * unregister before it is destroyed.
 */
#include "render/core/pipeline/RendererProfilerMgr.h"

#include <algorithm>

#include "engine/base/Service.h"

namespace SrpEngine {

RendererProfilerMgr& RendererProfilerMgr::Instance() {
    return Engine::Service<RendererProfilerMgr>();
}

void RendererProfilerMgr::Register(Analyze::IRenderer* renderer) {
    // Null is dropped here, so Renderers() never yields one.
    if (renderer) {
        renderers.push_back(renderer);
    }
}

void RendererProfilerMgr::UnRegister(Analyze::IRenderer* renderer) {
    std::erase(renderers, renderer);
}

}  // namespace SrpEngine
