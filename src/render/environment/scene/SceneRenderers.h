#pragma once

#include <list>
#include <vector>

#include "engine/scene/Component.h"

namespace Corvane {
class CorvaneRenderer;
}

namespace Game {

/// Marks a group of the scene's renderers: every live one is on a process-wide list, in the order made, for
/// whatever must reach all of the scene's wrapped renderers at once (a scene tint).
class SceneRenderers final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<SceneRenderers>& type);

    using List = std::list<SceneRenderers*>;

    /// The live groups, oldest first.
    static const List& Instances();
    /// Empties the list for a restart; the groups stay, and their later destruction removes nothing.
    static void OnGameStop();

    /// Every renderer wrapper under this object, inactive ones included, gathered on the first read and kept.
    const std::vector<Engine::Ref<Corvane::CorvaneRenderer>>& Renderers();

private:
    void OnCreate() override;
    void OnDestroy() override;

    std::vector<Engine::Ref<Corvane::CorvaneRenderer>> renderers;
    bool renderersFound = false;
    bool listed = false;
    List::iterator node;
    uint64_t listGeneration = 0;  ///< Which list the node belongs to: OnGameStop starts a new one.
};

}  // namespace Game
