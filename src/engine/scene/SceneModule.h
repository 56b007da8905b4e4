#pragma once

namespace Engine {

class TypeRegistry;

/// Registers scene objects and scenes, and the types of the folders below that scripts reach.
void RegisterSceneTypes(TypeRegistry& types);

}  // namespace Engine
