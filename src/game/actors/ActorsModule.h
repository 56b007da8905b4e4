#pragma once

namespace Engine {
class TypeRegistry;
}

namespace Game {

/// Registers the actor, movement and camera types for loading and scripts.
void RegisterActorTypes(Engine::TypeRegistry& types);

}  // namespace Game
