#include "assets/pools/AssetSession.h"

#include "assets/bundles/AssetManager.h"
#include "assets/pools/PoolsModule.h"
#include "engine/device/Settings.h"

namespace Corvane::AssetSession {

std::shared_ptr<WaitLoadAsset> Start() {
    ResetAssetPools();
    // A restart that did not wait for Stop leaves items whose bundles the engine has unloaded since; they would
    // answer every later load of their names with an error.
    AssetManager::BundleManager().UnloadAll();
    const std::string manifest = Engine::Settings::GetText("assets.manifest", "AssetBundle");
    AssetManager::SetDownloadingURL(Engine::Settings::GetText("assets.url"));
    AssetManager::SetAssetVersion(Engine::Settings::GetText("assets.version"));
    if (AssetManager::BundleCache().GetLocalPath(manifest).empty()) {
        return nullptr;
    }
    return AssetManager::LoadLocalManifest(manifest);
}

std::shared_ptr<Engine::Waitable> Stop() {
    return AssetManager::Dispose();
}

}  // namespace Corvane::AssetSession
