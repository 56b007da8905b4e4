#pragma once

#include <array>
#include <list>
#include <vector>

#include "core/singletons/Singleton.h"
#include "engine/base/Geometry.h"
#include "engine/object/Ref.h"

namespace Corvane {

class CorvaneRenderer;

/// The wrappers that carry custom bounds, and the pass that switches those whose boxes all lie outside one camera's
/// view off for that camera only.
class CullingManager final : public Singleton<CullingManager> {
public:
    using Node = std::list<Engine::Ref<CorvaneRenderer>>::iterator;

    CullingManager() = default;

    Node RegisterRenderer(CorvaneRenderer& renderer);
    void UnregisterRenderer(Node node);
    /// Switches off, for the current camera, the wrappers none of whose boxes touches the six planes. Renderers that
    /// were already off are left alone, so that restoring does not switch them on.
    void CullingRenderers(const std::array<Engine::Plane, 6>& planes);
    void RestoreRenderers();

    size_t RegisteredCount() const { return renderers.size(); }
    size_t CulledCount() const { return culling.size(); }

private:
    std::list<Engine::Ref<CorvaneRenderer>> renderers;
    std::vector<Engine::Ref<CorvaneRenderer>> culling;
};

}  // namespace Corvane
