#pragma once

namespace Engine {
class TypeRegistry;
}

namespace SrpEngine::Modules {

/// The render modules' asset loaders and their registry.
void RegisterLoaderTypes(Engine::TypeRegistry& types);

/// Adds the loaders and the recycle bin to the render engine's module table.
void AddLoaderModules();

}  // namespace SrpEngine::Modules
