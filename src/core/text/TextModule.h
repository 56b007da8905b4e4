/*
 * Declares the text types' registration, needing TypeRegistry by name only.
 */
#pragma once

namespace Engine {
class TypeRegistry;
}

namespace Game {

void RegisterTextTypes(Engine::TypeRegistry& types);

}  // namespace Game
