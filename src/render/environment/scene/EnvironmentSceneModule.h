#pragma once

namespace Engine {
class TypeRegistry;
}

namespace SrpEngine {

/// The scene components of the environment: renderer groups and the scene's optimisation.
void RegisterEnvironmentSceneTypes(Engine::TypeRegistry& types);

}  // namespace SrpEngine
