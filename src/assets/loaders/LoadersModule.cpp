/*
 * Registers the loader types and adds start and stop steps for the loader choice and the recycle
 * bin.
 */
#include "assets/loaders/LoadersModule.h"

#include "assets/loaders/AssetABDelegateLoader.h"
#include "assets/loaders/AssetRecycleBin.h"
#include "assets/loaders/Loaders.h"
#include "core/engine/SRPEngine.h"
#include "engine/object/TypeRegistry.h"

namespace SrpEngine::Modules {

void RegisterLoaderTypes(Engine::TypeRegistry& types) {
    types.Add<IAssetLoader, LoadSetting, Loaders, AssetABDelegateLoader, AssetDelegateLoader>();
}

void AddLoaderModules() {
    SRPEngine::AddModule({"Loaders", [] { Loaders::Instance().Initialize(); }, [] { Loaders::Instance().Dispose(); }});
    // Instance is looked up inside each step, not captured, because Dispose destroys the bin and
    // the next start needs a new one.
    SRPEngine::AddModule({"AssetRecycleBin", [] { AssetRecycleBin::Instance().Initialize(); },
                          [] { AssetRecycleBin::Instance().Dispose(); }});
}

}  // namespace SrpEngine::Modules
