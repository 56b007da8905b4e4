#pragma once

#include "engine/object/TypeBuilder.h"

namespace Game {

/// What the client changes in the standard bindings of every state: scripts read and write the names of engine
/// objects through the render engine's name cache, so that asking again for a name costs no new text.
class ScriptBindingReRegister {
public:
    static void Describe(Engine::TypeBuilder<ScriptBindingReRegister>& type);
};

}  // namespace Game
