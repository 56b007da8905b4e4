/*
 * Registers this module's object types in one call, so that lookups in the registry, such as the
 * document loader's, can find them.
 */
#include "engine/content/ContentModule.h"

#include "engine/content/AssetBundleManifest.h"
#include "engine/content/Resources.h"
#include "engine/content/TextAsset.h"
#include "engine/object/TypeRegistry.h"

namespace Engine {

void RegisterContentTypes(TypeRegistry& types) {
    types.Add<AssetBundle, AssetBundleCreateRequest, AssetBundleRequest, AssetBundleManifest, Resources, TextAsset>();
}

}  // namespace Engine
