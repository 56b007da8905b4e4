/*
 * Load handles that poll the bundle manager until it returns an item for their bundle, then load
 * the asset or scene from it. An error on the item is copied into the handle and ends it. Update
 * answers true to be stepped again, while KeepWaiting tells the waiting routine whether the result
 * is out. The asynchronous object and level handles stop stepping once the engine's request
 * exists, and waiting then follows that request. The manifest handle is stepped to the end,
 * because it still has to pass the manifest to the manager.
 */
#include "assets/bundles/WaitLoadAsset.h"

#include "assets/bundles/AssetBundleManager.h"
#include "engine/base/Log.h"

namespace Corvane {
namespace {

/// The scene's file name without its folders and extension.
std::string SceneName(std::string_view levelName) {
    // "Assets/Scenes/Town.unity" gives "Town".
    return Engine::Path(levelName).stem().string();
}

}  // namespace

WaitLoadObjectFull::WaitLoadObjectFull(AssetBundleManager& manager, std::string bundle, std::string asset,
                                       const Engine::TypeInfo& type)
    : assetBundleName(std::move(bundle)), assetName(std::move(asset)), assetType(&type), manager(&manager) {}

// Leaves manager and assetType null, so the error must not be empty: a set Error is what makes
// Update return before it uses them.
WaitLoadObjectFull::WaitLoadObjectFull(std::string error) {
    Error = std::move(error);
}

// Once a request exists it alone decides, so a handle cancelled in the middle of a request still
// waits for that request to finish. Before that, an empty Error means the bundle is pending.
bool WaitLoadObjectFull::KeepWaiting() {
    return Request ? !Request->IsDone() : Error.empty();
}

bool WaitLoadObjectFull::WaitForBundle(Engine::Ref<Engine::AssetBundle>& bundle) {
    AssetBundleItem* item = manager->GetAssetBundle(assetBundleName);
    // No item yet means the bundle is still pending, so the caller asks again on the next step.
    if (!item) {
        return true;
    }
    if (!item->Error.empty()) {
        Error = item->Error;
        return false;
    }
    bundle = item->AssetBundle;
    return false;
}

bool WaitLoadObjectFull::Update() {
    if (Request || !Error.empty()) {
        return false;
    }
    Engine::Ref<Engine::AssetBundle> bundle;
    if (WaitForBundle(bundle)) {
        return true;
    }
    if (bundle) {
        Request = bundle->LoadAssetAsync(assetName, *assetType);
    }
    return false;
}

Engine::Ref<Engine::Object> WaitLoadObjectFull::GetObject() {
    return Request && Request->IsDone() ? Request->LoadedAsset() : nullptr;
}

WaitLoadManifest::WaitLoadManifest(AssetBundleManager& manager, std::string bundle)
    : WaitLoadObjectFull(manager, std::move(bundle), std::string(Engine::AssetBundleManifest::kAssetName),
                         Engine::TypeOf<Engine::AssetBundleManifest>()) {}

bool WaitLoadManifest::Update() {
    if (finished) {
        return false;
    }
    // The base step answers true only while the bundle is pending. When it answers false, the
    // checks below tell a failure from a request that has just started.
    if (!Request && Error.empty() && WaitLoadObjectFull::Update()) {
        return true;
    }
    if (!Error.empty()) {
        manager->DestroyAsseBundle(assetBundleName, false);
        finished = true;
        return false;
    }
    if (!Request || !Request->IsDone()) {
        return true;
    }
    // Taken before the bundle's item is dropped, since the item is given up whether or not the
    // manifest was found.
    const Engine::Ref<Engine::AssetBundleManifest> manifest = GetObject<Engine::AssetBundleManifest>();
    manager->DestroyAsseBundle(assetBundleName, false);
    finished = true;
    if (!manifest) {
        // The manager keeps the manifest it had.
        Error = fmt::format("The bundle {} holds no {}.", assetBundleName, Engine::AssetBundleManifest::kAssetName);
        return false;
    }
    manager->SetManifest(manifest);
    return false;
}

WaitLoadObjectFullSync::WaitLoadObjectFullSync(AssetBundleManager& manager, std::string bundle, std::string asset,
                                               const Engine::TypeInfo& type)
    : assetBundleName(std::move(bundle)), assetName(std::move(asset)), assetType(&type), manager(&manager) {}

bool WaitLoadObjectFullSync::Update() {
    if (loaded || !Error.empty()) {
        return false;
    }
    AssetBundleItem* item = manager->GetAssetBundle(assetBundleName);
    if (!item) {
        return true;
    }
    if (!item->Error.empty()) {
        Error = item->Error;
        return false;
    }
    assetObj = item->AssetBundle->LoadAsset(assetName, *assetType);
    // Ends the wait even when the asset came back empty, which assetObj alone could not tell from
    // a load not yet made.
    loaded = true;
    return false;
}

WaitLoadLevelFull::WaitLoadLevelFull(AssetBundleManager& manager, std::string bundle, std::string_view levelName,
                                     Engine::LoadSceneMode mode)
    : manager(&manager), assetBundleName(std::move(bundle)), levelName(SceneName(levelName)), loadMode(mode) {}

WaitLoadLevelFull::WaitLoadLevelFull(std::string error) {
    Error = std::move(error);
}

bool WaitLoadLevelFull::KeepWaiting() {
    return asyncOpt ? !asyncOpt->IsDone() : Error.empty();
}

bool WaitLoadLevelFull::Update() {
    if (asyncOpt || !Error.empty()) {
        return false;
    }
    AssetBundleItem* item = manager->GetAssetBundle(assetBundleName);
    if (!item) {
        return true;
    }
    if (!item->Error.empty()) {
        Error = item->Error;
        return false;
    }
    asyncOpt = Engine::Service<Engine::Scenes>().LoadAsync(levelName, loadMode);
    if (!asyncOpt) {
        // Without an operation the wait would never end.
        Error = fmt::format("The scene {} is not in the bundle {}.", levelName, assetBundleName);
    }
    return false;
}

WaitLoadLevelFullSync::WaitLoadLevelFullSync(AssetBundleManager& manager, std::string bundle,
                                             std::string_view levelName, Engine::LoadSceneMode mode)
    : manager(&manager), assetBundleName(std::move(bundle)), levelName(SceneName(levelName)), loadMode(mode) {}

bool WaitLoadLevelFullSync::Update() {
    if (complete || !Error.empty()) {
        return false;
    }
    AssetBundleItem* item = manager->GetAssetBundle(assetBundleName);
    if (!item) {
        return true;
    }
    if (!item->Error.empty()) {
        Error = item->Error;
        return false;
    }
    if (!Engine::Service<Engine::Scenes>().Load(levelName, loadMode)) {
        Error = fmt::format("The scene {} is not in the bundle {}.", levelName, assetBundleName);
    }
    // Also set after a failed load, so the scene is tried once.
    complete = true;
    return false;
}

}  // namespace Corvane
