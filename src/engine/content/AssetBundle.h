#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/OrderedMap.h"
#include "engine/content/BundleIndex.h"
#include "engine/content/Zip.h"
#include "engine/object/Asset.h"
#include "engine/scene/AsyncOperation.h"

namespace Engine {

class AssetBundle;
class GameObject;

/// A bundle being opened.
class AssetBundleCreateRequest final : public AsyncOperation {
public:
    static void Describe(TypeBuilder<AssetBundleCreateRequest>& type);

    Ref<AssetBundle> assetBundle;  ///< Empty until done, and after a failure.
};

/// Assets being loaded.
class AssetBundleRequest final : public AsyncOperation {
public:
    static void Describe(TypeBuilder<AssetBundleRequest>& type);

    /// The first of `allAssets`, or empty.
    Ref<Object> LoadedAsset() const { return allAssets.empty() ? nullptr : allAssets.front(); }

    std::vector<Ref<Object>> allAssets;
};

/// An open bundle. An asset is named by its full path, with or without the leading "assets/", or by its file name
/// with extension, in any case; "name#part" is one of its sub-assets. Loading it again gives the same object. The
/// bundles that its documents refer to must be open by then. A failure logs an error and leaves nothing half loaded.
class AssetBundle final : public Object {
public:
    static void Describe(TypeBuilder<AssetBundle>& type);

    /// Empty when it is no readable bundle.
    static Ref<AssetBundle> LoadFromFile(const Path& path);
    static Ref<AssetBundle> LoadFromMemory(Bytes contents);
    static std::shared_ptr<AssetBundleCreateRequest> LoadFromFileAsync(Path path);

    /// As LoadFromFile, but a failure throws. References and scene loads do not find the bundle until Publish.
    static Ref<AssetBundle> Open(std::unique_ptr<Archive> archive);
    static Ref<AssetBundle> Open(std::unique_ptr<Archive> archive, BundleIndex index);
    void Publish();

    /// The published bundle of that name that was opened last.
    static Ref<AssetBundle> FindLoaded(std::string_view name);
    static std::vector<Ref<AssetBundle>> AllLoaded();
    static void UnloadAll(bool unloadObjects);

    const std::string& Name() const override { return name; }
    void SetName(std::string newName) override { name = std::move(newName); }

    bool Contains(std::string_view assetName) const { return !ItemsOf(assetName).empty(); }
    std::vector<std::string> GetAllAssetNames() const { return MainPaths(false); }
    std::vector<std::string> GetAllScenePaths() const { return MainPaths(true); }

    /// The asset if it is of that type, else the first of its sub-assets that is; empty, without an error, when there
    /// is none.
    Ref<Object> LoadAsset(std::string_view assetName, const TypeInfo& type = TypeOf<Object>());

    template <class T>
    Ref<T> LoadAsset(std::string_view assetName) {
        return static_cast<T*>(LoadAsset(assetName, TypeOf<T>()).Get());
    }

    std::vector<Ref<Object>> LoadAssetWithSubAssets(std::string_view assetName,
                                                    const TypeInfo& type = TypeOf<Object>());
    std::vector<Ref<Object>> LoadAllAssets(const TypeInfo& type = TypeOf<Object>());

    /// These are carried out in later frames, in order, for a bounded time each frame.
    std::shared_ptr<AssetBundleRequest> LoadAssetAsync(std::string_view assetName,
                                                       const TypeInfo& type = TypeOf<Object>());
    std::shared_ptr<AssetBundleRequest> LoadAssetWithSubAssetsAsync(std::string_view assetName,
                                                                    const TypeInfo& type = TypeOf<Object>());

    /// Closes and destroys the bundle, and if asked the objects loaded from it.
    void Unload(bool unloadObjects);

    /// Loads every asset and builds every scene, throwing at the first fault. Gives the names of the other bundles
    /// that they refer to.
    std::set<std::string> Verify();

private:
    friend class DocumentLoader;
    friend class ObjectStore;

    struct Item : BundleIndex::Item {
        WeakRef<Object> loaded;
        bool loading = false;
    };

    class Directory;

    AssetBundle(std::unique_ptr<Archive> archive, BundleIndex index);

    void TearDown() override;

    /// The main asset and its sub-assets, or the one sub-asset that is named.
    std::span<Item> ItemsOf(std::string_view assetName) const;
    std::vector<std::string> MainPaths(bool ofScenes) const;
    Item* FindScene(std::string_view sceneName);
    static bool IsOfType(const Item& item, const TypeInfo& type);

    std::vector<Ref<Object>> Load(std::span<Item> candidates, const TypeInfo& type, size_t limit);
    std::vector<Ref<Object>> LoadOrLog(std::span<Item> candidates, const TypeInfo& type, size_t limit);
    std::shared_ptr<AssetBundleRequest> LoadLater(std::span<Item> candidates, const TypeInfo& type, size_t limit);
    void Own(Object& object);

    std::string name;
    std::unique_ptr<Archive> archive;
    std::vector<Item> items;
    StringMap<std::span<Item>> itemsByName;
    std::vector<WeakRef<Object>> owned;
    std::set<std::string> referencedBundles;
};

}  // namespace Engine
