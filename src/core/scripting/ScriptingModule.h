/*
 * Declares the registration call for the scripting types.
 */
#pragma once

namespace Engine {
class TypeRegistry;
}

namespace Game {

void RegisterScriptingTypes(Engine::TypeRegistry& types);

}  // namespace Game
