#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/content/AssetBundle.h"
#include "engine/scene/Scenes.h"

namespace Corvane {

class AssetBundleManager;

/// What an asynchronous asset load hands its caller: a routine waits on it, then reads the result and `Error`. It
/// never throws at its caller; a failure is the error text, and the result is then empty.
class WaitLoadAsset : public Engine::Waitable {
public:
    /// One step, run once a frame by AssetManager while it answers true.
    virtual bool Update() = 0;

    /// Ends a handle that will not be stepped again, with this error unless it has one.
    virtual void Cancel(std::string_view reason) {
        if (Error.empty()) {
            Error = reason;
        }
    }

    std::string Error;  ///< Empty while loading and after success.
};

/// An object being loaded from a bundle.
class WaitLoadObject : public WaitLoadAsset {
public:
    virtual Engine::Ref<Engine::Object> GetObject() = 0;

    /// The object if it is a T, else empty.
    template <class T>
    Engine::Ref<T> GetObject() {
        const Engine::Ref<Engine::Object> object = GetObject();
        return object && object->Type().IsA(Engine::TypeOf<T>()) ? static_cast<T*>(object.Get()) : nullptr;
    }
};

/// Waits for the bundle and its dependencies, then loads the asset asynchronously.
class WaitLoadObjectFull : public WaitLoadObject {
public:
    WaitLoadObjectFull(AssetBundleManager& manager, std::string bundle, std::string asset,
                       const Engine::TypeInfo& type);

    /// Finished at once, failed with `error`.
    explicit WaitLoadObjectFull(std::string error);

    bool KeepWaiting() override;
    bool Update() override;
    Engine::Ref<Engine::Object> GetObject() override;
    using WaitLoadObject::GetObject;

    const std::string& AssetBundleName() const { return assetBundleName; }

protected:
    /// Steps 1 to 3 of Update: false once the bundle's item is ready or failed.
    bool WaitForBundle(Engine::Ref<Engine::AssetBundle>& bundle);

    std::string assetBundleName;
    std::string assetName;
    const Engine::TypeInfo* assetType = nullptr;
    AssetBundleManager* manager = nullptr;
    std::shared_ptr<Engine::AssetBundleRequest> Request;
};

/// Loads the manifest from the manifest bundle, stores it in the bundle manager and drops the bundle's item.
class WaitLoadManifest final : public WaitLoadObjectFull {
public:
    WaitLoadManifest(AssetBundleManager& manager, std::string bundle);

    /// Until the manifest is stored, or the load has failed.
    bool KeepWaiting() override { return !finished; }
    bool Update() override;
    void Cancel(std::string_view reason) override {
        WaitLoadObjectFull::Cancel(reason);
        finished = true;
    }

private:
    bool finished = false;
};

/// As WaitLoadObjectFull, but loads the asset at once when the bundle is ready.
class WaitLoadObjectFullSync final : public WaitLoadObject {
public:
    WaitLoadObjectFullSync(AssetBundleManager& manager, std::string bundle, std::string asset,
                           const Engine::TypeInfo& type);

    bool KeepWaiting() override { return Error.empty() && !loaded; }
    bool Update() override;
    Engine::Ref<Engine::Object> GetObject() override { return assetObj; }
    using WaitLoadObject::GetObject;

    const std::string& AssetBundleName() const { return assetBundleName; }

private:
    std::string assetBundleName;
    std::string assetName;
    const Engine::TypeInfo* assetType;
    AssetBundleManager* manager;
    Engine::Ref<Engine::Object> assetObj;
    bool loaded = false;
};

/// A scene being loaded from a bundle.
class WaitLoadLevel : public WaitLoadAsset {
public:
    /// From 0 to 1.
    virtual float Progress() const = 0;
};

class WaitLoadLevelFull final : public WaitLoadLevel {
public:
    /// Keeps only the scene's file name, without its folders and extension.
    WaitLoadLevelFull(AssetBundleManager& manager, std::string bundle, std::string_view levelName,
                      Engine::LoadSceneMode mode);

    /// Finished at once, failed with `error`.
    explicit WaitLoadLevelFull(std::string error);

    bool KeepWaiting() override;
    bool Update() override;
    float Progress() const override { return asyncOpt ? asyncOpt->Progress() : 0.0f; }

private:
    AssetBundleManager* manager = nullptr;
    std::string assetBundleName;
    std::string levelName;
    Engine::LoadSceneMode loadMode = Engine::LoadSceneMode::Single;
    std::shared_ptr<Engine::AsyncOperation> asyncOpt;
};

class WaitLoadLevelFullSync final : public WaitLoadLevel {
public:
    WaitLoadLevelFullSync(AssetBundleManager& manager, std::string bundle, std::string_view levelName,
                          Engine::LoadSceneMode mode);

    bool KeepWaiting() override { return Error.empty() && !complete; }
    bool Update() override;
    float Progress() const override { return 1.0f; }

private:
    AssetBundleManager* manager;
    std::string assetBundleName;
    std::string levelName;
    Engine::LoadSceneMode loadMode;
    bool complete = false;
};

}  // namespace Corvane
