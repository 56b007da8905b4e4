#pragma once

namespace Engine {
class TypeRegistry;
}

namespace Corvane {

/// The asset-bundle system.
void RegisterAssetBundleTypes(Engine::TypeRegistry& types);

}  // namespace Corvane
