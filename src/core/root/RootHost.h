#pragma once

#include "engine/scene/Component.h"

namespace Corvane {

/// How code below the application root reaches it: the component whose life bounds the root's asynchronous work.
/// Work started while a root is live is dropped once that root is gone, as at a restart.
class RootHost {
public:
    static void Set(Engine::Ref<Engine::Component> root);
    /// Empty when no root is live.
    static Engine::Ref<Engine::Component> Get();
};

}  // namespace Corvane
