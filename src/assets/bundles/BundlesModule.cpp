/*
 * Adds the asset-bundle file info type to the type registry it is given.
 */
#include "assets/bundles/BundlesModule.h"

#include "assets/bundles/AssetBundleFileInfo.h"
#include "engine/object/TypeRegistry.h"

namespace Corvane {

void RegisterAssetBundleTypes(Engine::TypeRegistry& types) {
    types.Add<AssetBundleFileInfo>();
}

}  // namespace Corvane
