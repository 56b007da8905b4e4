/*
 * Hands the registry the asset identity, packaged-file, scrambling and runtime helper types in a
 * single call, including the write handle nested in the helper.
 */
#include "core/content/ContentModule.h"

#include "core/content/AssetID.h"
#include "core/content/EncryptMgr.h"
#include "core/content/RuntimeAssetHelper.h"
#include "core/content/StreamingAssets.h"
#include "engine/object/TypeRegistry.h"

namespace Corvane {

void RegisterCoreContentTypes(Engine::TypeRegistry& types) {
    types.Add<AssetID, StreamingAssets, Game::EncryptMgr, Game::RuntimeAssetHelper,
              Game::RuntimeAssetHelper::WriteHandle>();
}

}  // namespace Corvane
