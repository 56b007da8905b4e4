#pragma once

#include "app/Modules.h"
#include "engine/base/Log.h"
#include "engine/scene/Runtime.h"

namespace Fuzz {

/// A silent runtime with every module's types, for one input.
class FuzzRuntime : public Engine::Runtime {
public:
    FuzzRuntime() : Runtime({.frameStep = 0.02}) {
        Engine::Service<Engine::Console>().enabled = false;
        Game::RegisterModules();
    }
};

}  // namespace Fuzz
