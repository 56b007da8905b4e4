#pragma once

namespace Engine {
class TypeRegistry;
}

namespace SrpEngine {

/// The types of the lights, shadows, depth map, projectors and copy features; installs the steps too.
void RegisterPassTypes(Engine::TypeRegistry& types);

/// Hands the forward renderer its light, shadow and depth-map steps.
void InstallPassSteps();

}  // namespace SrpEngine
