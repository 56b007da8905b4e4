/*
 * Keeps one root reference in a service of its own; setting another replaces it, and setting an
 * empty one clears it.
 */
#include "core/root/RootHost.h"

#include "engine/base/Service.h"

namespace Corvane {

namespace {

struct LiveRoot {
    Engine::Ref<Engine::Component> root;
};

}  // namespace

void RootHost::Set(Engine::Ref<Engine::Component> root) {
    Engine::Service<LiveRoot>().root = std::move(root);
}

Engine::Ref<Engine::Component> RootHost::Get() {
    return Engine::Service<LiveRoot>().root;
}

}  // namespace Corvane
