/*
 * Registers the download buffer manager and the bundle download handler with the engine's type
 * registry in one call.
 */
#include "assets/downloads/DownloadsModule.h"

#include "assets/downloads/DownloadBufferMgr.h"
#include "assets/downloads/DownloadHandlerBundle.h"
#include "engine/object/TypeRegistry.h"

namespace Game {

void RegisterDownloadTypes(Engine::TypeRegistry& types) {
    types.Add<DownloadBufferMgr, DownloadHandlerBundle>();
}

}  // namespace Game
