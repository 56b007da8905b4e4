#pragma once

namespace Engine {
class TypeRegistry;
}

namespace Game {

/// Registers the actor rendering, effect and world-object types for loading and scripts.
void RegisterPresentationTypes(Engine::TypeRegistry& types);

}  // namespace Game
