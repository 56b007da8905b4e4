#pragma once

namespace Engine {
class TypeRegistry;
}

namespace SrpEngine {

/// The types of the world renderer, and its rows of the engine host's module table.
void RegisterWorldTypes(Engine::TypeRegistry& types);

}  // namespace SrpEngine
