/*
 * Picks the current asset loader and tells subscribers about it, and supplies the editor loader
 * that answers with nothing. Each setter stores its value and then runs UpdateLoader, so `current`
 * follows the mode and the three loader slots.
 */
#include "assets/loaders/Loaders.h"

#include "engine/base/Service.h"

namespace SrpEngine::Modules {

void IAssetLoader::Describe(Engine::TypeBuilder<IAssetLoader>& type) {
    type.Named("SrpEngine.Modules.IAssetLoader");
}

int32_t AssetEditorLoader::LoadObject(const std::string&, const std::string&, const std::string&,
                                      const Engine::TypeInfo&, CallBack callBack) {
    // The callback runs before the session is returned, and it must not be empty. IncSession
    // starts at 1, so 0 is none of its first numbers.
    callBack(nullptr);
    return 0;
}

int32_t AssetEditorLoader::LoadObjectAsync(const std::string&, const std::string&, const std::string&,
                                           const Engine::TypeInfo&, CallBack callBack) {
    // Answers within the call here too, without waiting for a frame.
    callBack(nullptr);
    return 0;
}

void Loaders::Describe(Engine::TypeBuilder<Loaders>& type) {
    type.Named("SrpEngine.Modules.Loaders");
    type.StaticProperty("Instance", []() -> Loaders& { return Instance(); });
    type.Method<&Loaders::Initialize>("Initialize");
    type.Method<&Loaders::Dispose>("Dispose");
    type.Method<&Loaders::IsABMode>("IsABMode");
    type.Method<&Loaders::IncSession>("IncSession");
    type.Method<&Loaders::SetIsABMode>("SetIsABMode");
    type.Method<&Loaders::SetEditorLoader>("SetEditorLoader");
    type.Method<&Loaders::SetABLoader>("SetABLoader");
    type.Method<&Loaders::SetLodLoader>("SetLodLoader");
}

Loaders::Loaders() : editorLoader(std::make_shared<AssetEditorLoader>()) {
    // Bundle mode is the default and no bundle or LOD loader is set yet, so `current` starts out
    // empty.
    UpdateLoader();
}

Loaders& Loaders::Instance() {
    Loaders& loaders = Engine::Service<Loaders>();
    loaders.isInitialized = true;
    return loaders;
}

void Loaders::SetIsABMode(bool value) {
    isAbMode = value;
    UpdateLoader();
}

void Loaders::SetEditorLoader(std::shared_ptr<IAssetLoader> loader) {
    editorLoader = std::move(loader);
    UpdateLoader();
}

void Loaders::SetABLoader(std::shared_ptr<IAssetLoader> loader) {
    abLoader = std::move(loader);
    UpdateLoader();
}

void Loaders::SetLodLoader(std::shared_ptr<IAssetLoader> loader) {
    lodLoader = std::move(loader);
    UpdateLoader();
}

// In bundle mode without a LOD loader, the bundle loader is chosen. The event is raised even when
// the choice stays the same, or is empty.
void Loaders::UpdateLoader() {
    current = isAbMode ? lodLoader : editorLoader;
    if (!current) {
        current = abLoader;
    }
    LoaderChanged.Raise(current);
}

}  // namespace SrpEngine::Modules
