#pragma once

#include <cstdint>
#include <memory>

#include "assets/loaders/IAssetLoader.h"
#include "engine/base/Event.h"

namespace SrpEngine::Modules {

/// Chooses the loader that the render modules get: in bundle mode the LOD loader, in editor mode the editor
/// loader, and the bundle loader when the chosen one is missing. Also deals out the session numbers of every loader.
/// A render module subscribes to LoaderChanged. Lives for the process; engine restarts do not touch it.
class Loaders {
public:
    static void Describe(Engine::TypeBuilder<Loaders>& type);

    Loaders();

    /// Made on first use, and then marked initialised.
    static Loaders& Instance();

    void Initialize() { isInitialized = true; }
    void Dispose() { isInitialized = false; }
    bool IsInitialized() const { return isInitialized; }

    bool IsABMode() const { return isAbMode; }
    void SetIsABMode(bool value);

    /// The next session number; the first is 1.
    int32_t IncSession() { return ++loadSession; }

    void SetEditorLoader(std::shared_ptr<IAssetLoader> loader);
    void SetABLoader(std::shared_ptr<IAssetLoader> loader);
    void SetLodLoader(std::shared_ptr<IAssetLoader> loader);

    /// The loader that the render modules use now; may be empty.
    const std::shared_ptr<IAssetLoader>& Current() const { return current; }

    /// Raised with the chosen loader whenever the choice is made again.
    Engine::Event<const std::shared_ptr<IAssetLoader>&> LoaderChanged;

private:
    void UpdateLoader();

    bool isAbMode = true;
    bool isInitialized = false;
    std::shared_ptr<IAssetLoader> editorLoader;
    std::shared_ptr<IAssetLoader> abLoader;
    std::shared_ptr<IAssetLoader> lodLoader;
    std::shared_ptr<IAssetLoader> current;
    int32_t loadSession = 0;
};

}  // namespace SrpEngine::Modules
