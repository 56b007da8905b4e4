#pragma once

namespace Engine {
class TypeRegistry;
}

namespace SrpEngine {

/// The small components that scenes and UI objects carry.
void RegisterEnvironmentSceneTypes(Engine::TypeRegistry& types);

}  // namespace SrpEngine
