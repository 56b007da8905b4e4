#pragma once

namespace Engine {

class TypeRegistry;

/// Registers navigation meshes, their queries, links and obstacles.
void RegisterNavigationTypes(TypeRegistry& types);

}  // namespace Engine
