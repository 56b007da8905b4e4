/*
 * Keeps one shared list of live groups: a group appends itself when created and takes itself off
 * when destroyed, by the iterator it stored. OnGameStop can empty the list while groups still
 * exist, so the list carries a generation number. A group compares the number it joined under with
 * the current one before it uses its iterator.
 */
#include "render/environment/scene/SceneRenderers.h"

#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "game/presentation/scene/CorvaneRenderer.h"

namespace Game {
namespace {

struct SceneRenderersList {
    SceneRenderers::List list;
    uint64_t generation = 1;
};

SceneRenderersList& Shared() {
    return Engine::Service<SceneRenderersList>();
}

}  // namespace

void SceneRenderers::Describe(Engine::TypeBuilder<SceneRenderers>& type) {
    type.Named("SceneRenderers").Base<Engine::Component>();
}

const SceneRenderers::List& SceneRenderers::Instances() {
    return Shared().list;
}

void SceneRenderers::OnGameStop() {
    SceneRenderersList& shared = Shared();
    shared.list.clear();
    // clear() invalidates every stored node, so the number has to rise with it: a group that
    // joined under 1 finds 2 in OnDestroy and skips the erase.
    ++shared.generation;
}

void SceneRenderers::OnCreate() {
    SceneRenderersList& shared = Shared();
    node = shared.list.insert(shared.list.end(), this);
    listGeneration = shared.generation;
    listed = true;
}

void SceneRenderers::OnDestroy() {
    SceneRenderersList& shared = Shared();
    if (listed && listGeneration == shared.generation) {
        shared.list.erase(node);
    }
    listed = false;
}

const std::vector<Engine::Ref<Corvane::CorvaneRenderer>>& SceneRenderers::Renderers() {
    if (!renderersFound) {
        // Set before the search and whatever it finds, so an empty result is kept too; children
        // added later are not picked up.
        renderersFound = true;
        renderers = GetGameObject().GetComponentsInChildren<Corvane::CorvaneRenderer>(Engine::Inactive::Include);
    }
    return renderers;
}

}  // namespace Game
