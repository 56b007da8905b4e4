#pragma once

namespace Engine {
class TypeRegistry;
}

namespace SrpEngine {

/// The scene components of the environment: renderer groups, the scene's optimisation, and the small components
/// that scenes and UI objects carry.
void RegisterEnvironmentSceneTypes(Engine::TypeRegistry& types);

}  // namespace SrpEngine
