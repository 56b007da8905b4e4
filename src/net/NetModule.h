#pragma once

namespace Engine {
class TypeRegistry;
}

namespace SrpEngine::Modules {

/// The socket clients and their helpers, for the scripts.
void RegisterNetTypes(Engine::TypeRegistry& types);

}  // namespace SrpEngine::Modules
