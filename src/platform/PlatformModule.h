#pragma once

namespace Engine {
class TypeRegistry;
}

namespace Corvane {

/// The SDK bridges, for the scripts.
void RegisterPlatformTypes(Engine::TypeRegistry& types);

/// Makes the SDK scheduler, and installs the desktop's Java bridge where no other is: before the first SDK call.
void StartSdkBridges();

}  // namespace Corvane
