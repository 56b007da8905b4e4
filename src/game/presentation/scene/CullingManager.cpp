/*
 * Keeps the list of wrappers with custom bounds and switches off the engine renderers of those
 * outside a camera's view. The culling list records what a pass switched off, and RestoreRenderers
 * switches exactly those on again.
 */
#include "game/presentation/scene/CullingManager.h"

#include "engine/base/Log.h"
#include "game/presentation/scene/CorvaneRenderer.h"

namespace Corvane {

CullingManager::Node CullingManager::RegisterRenderer(CorvaneRenderer& renderer) {
    renderers.emplace_back(&renderer);
    return std::prev(renderers.end());
}

void CullingManager::UnregisterRenderer(Node node) {
    renderers.erase(node);
}

void CullingManager::CullingRenderers(const std::array<Engine::Plane, 6>& planes) {
    if (!culling.empty()) {
        Engine::Log::Error("[CullingManager] A culling pass began before the last one was restored");
        // Without this, renderers switched off for the last camera would stay off for this one,
        // even inside its view.
        RestoreRenderers();
    }
    for (const Engine::Ref<CorvaneRenderer>& renderer : renderers) {
        if (!renderer || renderer->CustomBounds().empty()) {
            continue;
        }
        bool inView = false;
        // One box in view is enough to keep the whole renderer.
        for (const Engine::Bounds& box : renderer->CustomBounds()) {
            if (Engine::TestPlanes(planes, box)) {
                inView = true;
                break;
            }
        }
        if (inView) {
            continue;
        }
        const Engine::Ref<Engine::Renderer> engineRenderer = renderer->EngineRenderer();
        if (!engineRenderer || !engineRenderer->Enabled()) {
            continue;
        }
        engineRenderer->SetEnabled(false);
        culling.push_back(renderer);
    }
}

void CullingManager::RestoreRenderers() {
    for (const Engine::Ref<CorvaneRenderer>& renderer : culling) {
        // A wrapper or its renderer may have been destroyed since the pass, so both are checked.
        if (renderer) {
            if (const Engine::Ref<Engine::Renderer> engineRenderer = renderer->EngineRenderer()) {
                engineRenderer->SetEnabled(true);
            }
        }
    }
    culling.clear();
}

}  // namespace Corvane
