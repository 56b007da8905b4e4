#pragma once

namespace Engine {
class TypeRegistry;
}

namespace SrpEngine::Modules {

/// The types of the render engine's general modules, and their rows of the engine host's module table.
void RegisterRenderModuleTypes(Engine::TypeRegistry& types);

}  // namespace SrpEngine::Modules
