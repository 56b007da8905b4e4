/*
 * Declares the registration call for the file types; a forward declaration of the registry
 * suffices.
 */
#pragma once

namespace Engine {
class TypeRegistry;
}

namespace Game {

void RegisterFileTypes(Engine::TypeRegistry& types);

}  // namespace Game
