#pragma once

namespace Engine {
class TypeRegistry;
}

namespace SrpEngine {

/// Registers the pipeline's types, and puts the step and feature registries into the engine host's module table.
void RegisterRenderCoreTypes(Engine::TypeRegistry& types);

}  // namespace SrpEngine
