#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/object/Ref.h"
#include "engine/object/TypeBuilder.h"

namespace SrpEngine::Modules {

/// What the render modules load their meshes through, whoever supplies them. Main thread only.
class IAssetLoader {
public:
    static void Describe(Engine::TypeBuilder<IAssetLoader>& type);

    /// Gets the object, or nothing on failure.
    using CallBack = std::function<void(Engine::Ref<Engine::Object>)>;

    virtual ~IAssetLoader() = default;

    /// Starts a load and returns its session; the result may come within the frame.
    virtual int32_t LoadObject(const std::string& bundleName, const std::string& assetName,
                               const std::string& subAssetName, const Engine::TypeInfo& type, CallBack callBack) = 0;
    virtual int32_t LoadObjectAsync(const std::string& bundleName, const std::string& assetName,
                                    const std::string& subAssetName, const Engine::TypeInfo& type,
                                    CallBack callBack) = 0;

    /// Gives back one use of an object that this loader delivered.
    virtual void ReleaseObject(const Engine::Ref<Engine::Object>& obj) = 0;

    /// The caller no longer wants the load's result; the object, should it come, goes back at once.
    virtual void StopLoad(int32_t session) = 0;
};

/// Answers every load with nothing: the loader of the editor mode, where there are no bundles.
class AssetEditorLoader final : public IAssetLoader {
public:
    int32_t LoadObject(const std::string& bundleName, const std::string& assetName, const std::string& subAssetName,
                       const Engine::TypeInfo& type, CallBack callBack) override;
    int32_t LoadObjectAsync(const std::string& bundleName, const std::string& assetName,
                            const std::string& subAssetName, const Engine::TypeInfo& type, CallBack callBack) override;
    void ReleaseObject(const Engine::Ref<Engine::Object>&) override {}
    void StopLoad(int32_t) override {}
    void OnObjectLoaded(int32_t, const Engine::Ref<Engine::Object>&) {}
    void ReleaseBundle(const std::string&) {}

    static Engine::Ref<Engine::Object> LoadMeshEditorMode(const std::string&, const std::string&, const std::string&) {
        return nullptr;
    }
};

}  // namespace SrpEngine::Modules
