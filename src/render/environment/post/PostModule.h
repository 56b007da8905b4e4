#pragma once

namespace Engine {
class TypeRegistry;
}

namespace SrpEngine {

/// The post settings components; installs the post-processing step too.
void RegisterPostTypes(Engine::TypeRegistry& types);

/// Hands the forward renderer its post-processing step.
void InstallPostSteps();

}  // namespace SrpEngine
