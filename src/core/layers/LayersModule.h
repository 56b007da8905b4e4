/*
 * Declares the layer types' registration, with the registry only forward-declared.
 */
#pragma once

namespace Engine {
class TypeRegistry;
}

namespace Game {

void RegisterLayerTypes(Engine::TypeRegistry& types);

}  // namespace Game
