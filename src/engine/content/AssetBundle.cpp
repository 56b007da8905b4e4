/*
 * Opens bundles, finds assets in them by name and has DocumentLoader build the objects. Opening
 * reads the index from the archive and groups its items by path; publishing then enters the bundle
 * in the Directory service, where lookups by bundle name and by scene search. Loads first turn a
 * name into a span of items and then filter that span by type. Direct calls log a failure and
 * return something empty, while asynchronous ones put the same work on LoadQueue, which runs it in
 * a later EarlyUpdate and reports the failure through the operation.
 */
#include "engine/content/AssetBundle.h"

#include <algorithm>
#include <chrono>
#include <deque>

#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/base/Time.h"
#include "engine/content/DocumentLoader.h"
#include "engine/object/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scenes.h"

namespace Engine {
namespace {

constexpr size_t kAll = SIZE_MAX;
constexpr auto kLoadTimePerFrame = std::chrono::milliseconds(4);

/// The service that carries out asynchronous opens and loads.
class LoadQueue {
public:
    LoadQueue() {
        Runtime::On(FramePhase::EarlyUpdate).Add([this] { Work(); });
    }

    /// An exception from `work` is logged, and fails the operation.
    void Add(std::shared_ptr<AsyncOperation> operation, std::function<void()> work) {
        tasks.push_back({std::move(operation), std::move(work)});
    }

private:
    struct Task {
        std::shared_ptr<AsyncOperation> operation;
        std::function<void()> work;
    };

    void Work() {
        // With a fixed step, a run must not depend on how fast the machine is.
        const bool bounded = !Service<Time>().HasFrameStep();
        const auto deadline = std::chrono::steady_clock::now() + kLoadTimePerFrame;
        // The count is taken once, so work that a task adds during this pass waits for the next
        // frame.
        for (size_t remaining = tasks.size(); remaining > 0; --remaining) {
            const Task task = std::move(tasks.front());
            // The task leaves the queue before it runs, because its work may add to the queue.
            tasks.pop_front();
            std::string failure;
            try {
                task.work();
            } catch (const std::exception& error) {
                Log::Write(LogType::Error, failure = error.what());
            }
            task.operation->Complete(std::move(failure));
            // Checked after a task, never before, so at least one is finished each frame even if
            // it alone takes longer than the limit.
            if (bounded && std::chrono::steady_clock::now() > deadline) {
                return;
            }
        }
    }

    std::deque<Task> tasks;
};

template <class Source>
Ref<AssetBundle> OpenAndPublish(Source source, std::string_view origin) {
    try {
        // Publishing comes second, so a bundle that fails to open never enters the directory.
        const Ref<AssetBundle> bundle = AssetBundle::Open(std::make_unique<ZipReader>(std::move(source)));
        bundle->Publish();
        return bundle;
    } catch (const Error& error) {
        Throw("Cannot open the bundle \"{}\": {}", origin, error.what());
    }
}

template <class Load>
auto OrLog(Load&& load) -> decltype(load()) {
    try {
        return load();
    } catch (const std::exception& error) {
        Log::Write(LogType::Error, error.what());
        // For the loads here this is an empty Ref or an empty vector, so callers see a failure as
        // "nothing loaded".
        return {};
    }
}

// The described methods take the wanted type as a pointer; null stands for no restriction.
const TypeInfo& OrAnything(const TypeInfo* type) {
    return type ? *type : TypeOf<Object>();
}

}  // namespace

/// The service that knows the published bundles.
class AssetBundle::Directory {
public:
    Directory() {
        // Scene lookup starts working when this service is first made, which the first Publish
        // does at the latest. The callback asks for the service on each call instead of holding on
        // to `this`.
        Service<Scenes>().findScene = [](std::string_view name) { return Service<Directory>().FindScene(name); };
    }

    std::vector<Ref<AssetBundle>> bundles;

private:
    Scenes::Builder FindScene(std::string_view sceneName) const {
        // Searched in the order of publishing, so the earliest bundle with such a scene wins,
        // whereas FindLoaded prefers the latest.
        for (const Ref<AssetBundle>& bundle : bundles) {
            if (Item* item = bundle->FindScene(sceneName)) {
                return [bundle, item] {
                    // The builder may run long after the lookup. `item` points into the bundle's
                    // own items, so the bundle must be checked before it is used.
                    if (!bundle) {
                        Throw("its bundle has been unloaded");
                    }
                    return DocumentLoader::BuildScene(*bundle, *item);
                };
            }
        }
        return nullptr;
    }
};

void AssetBundleCreateRequest::Describe(TypeBuilder<AssetBundleCreateRequest>& type) {
    type.Named("Engine.AssetBundleCreateRequest").Base<AsyncOperation>();
    type.Property<&AssetBundleCreateRequest::assetBundle>("assetBundle");
}

void AssetBundleRequest::Describe(TypeBuilder<AssetBundleRequest>& type) {
    type.Named("Engine.AssetBundleRequest").Base<AsyncOperation>();
    type.Property<&AssetBundleRequest::LoadedAsset>("asset");
    type.Property<&AssetBundleRequest::allAssets>("allAssets");
}

void AssetBundle::Describe(TypeBuilder<AssetBundle>& type) {
    type.Named("Engine.AssetBundle").Base<Object>();
    type.Static<&AssetBundle::LoadFromFile>("LoadFromFile");
    type.Static<&AssetBundle::LoadFromFileAsync>("LoadFromFileAsync");
    type.Static<&AssetBundle::LoadFromMemory>("LoadFromMemory");
    type.Static<&AssetBundle::AllLoaded>("GetAllLoaded");
    type.Static<&AssetBundle::UnloadAll>("UnloadAll");
    type.Method<&AssetBundle::Contains>("Contains");
    type.Method<&AssetBundle::GetAllAssetNames>("GetAllAssetNames");
    type.Method<&AssetBundle::GetAllScenePaths>("GetAllScenePaths");
    // Called without an argument, it leaves the loaded objects alive.
    type.Method<&AssetBundle::Unload>("Unload").Defaults(false);
    type.Method("LoadAsset", [](AssetBundle& self, std::string_view asset, const TypeInfo* wanted) {
        return self.LoadAsset(asset, OrAnything(wanted));
    });
    type.Method("LoadAssetAsync", [](AssetBundle& self, std::string_view asset, const TypeInfo* wanted) {
        return self.LoadAssetAsync(asset, OrAnything(wanted));
    });
    type.Method("LoadAssetWithSubAssets", [](AssetBundle& self, std::string_view asset, const TypeInfo* wanted) {
        return self.LoadAssetWithSubAssets(asset, OrAnything(wanted));
    });
    type.Method("LoadAllAssets",
                [](AssetBundle& self, const TypeInfo* wanted) { return self.LoadAllAssets(OrAnything(wanted)); });
}

AssetBundle::AssetBundle(std::unique_ptr<Archive> archive, BundleIndex index)
    : name(std::move(index.name)), archive(std::move(archive)) {
    // The spans in itemsByName and the pointers that ItemsOf and FindScene give out refer to this
    // vector's storage, so it must not grow or be reordered after construction.
    items.reserve(index.items.size());
    for (BundleIndex::Item& item : index.items) {
        items.push_back({std::move(item)});
    }
    // Each group gets up to two keys: its lower-case path and its bare file name.
    itemsByName.reserve(items.size() * 2);
    // An asset and its sub-assets share a path. An importer may file sub-assets under the source's path and the main
    // asset under another (a model's meshes beside its template), so a group ends where the path changes.
    for (auto first = items.begin(); first != items.end();) {
        std::string path = Text::ToLower(first->path);
        const auto end = std::find_if(first + 1, items.end(), [&path](const Item& item) {
            return item.subName.empty() || !Text::EqualsIgnoreCase(item.path, path);
        });
        // The first group keeps a shared file name: after "assets/ui/icon.png",
        // "assets/old/icon.png" is found by its path only. A full path overwrites instead, so it
        // beats a file name that was entered earlier under the same key. Without a slash, rfind
        // gives npos, and npos + 1 wraps to 0, which takes the whole path.
        itemsByName.try_emplace(path.substr(path.rfind('/') + 1), first, end);
        itemsByName.insert_or_assign(std::move(path), std::span(first, end));
        first = end;
    }
}

Ref<AssetBundle> AssetBundle::Open(std::unique_ptr<Archive> archive) {
    // The index has to be read before the archive is handed over to the bundle.
    const Bytes index = archive->Read(std::string(BundleIndex::kEntryName), DocumentLoader::kMaxDocumentSize);
    return Open(std::move(archive), BundleIndex::Parse(AsText(index)));
}

Ref<AssetBundle> AssetBundle::Open(std::unique_ptr<Archive> archive, BundleIndex index) {
    return Service<ObjectStore>().Make<AssetBundle>(std::move(archive), std::move(index));
}

void AssetBundle::Publish() {
    Service<Directory>().bundles.emplace_back(this);
}

Ref<AssetBundle> AssetBundle::LoadFromFile(const Path& path) {
    return OrLog([&] { return OpenAndPublish(path, path.native()); });
}

Ref<AssetBundle> AssetBundle::LoadFromMemory(Bytes contents) {
    return OrLog([&] { return OpenAndPublish(std::move(contents), "in memory"); });
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(Path path) {
    const auto request = std::make_shared<AssetBundleCreateRequest>();
    // No OrLog here: the exception must reach LoadQueue, which logs it and fails the request. The
    // path is captured by value because the work runs after this call has returned.
    Service<LoadQueue>().Add(
        request, [request, path = std::move(path)] { request->assetBundle = OpenAndPublish(path, path.native()); });
    return request;
}

Ref<AssetBundle> AssetBundle::FindLoaded(std::string_view name) {
    const auto& bundles = Service<Directory>().bundles;
    const auto found =
        std::find_if(bundles.rbegin(), bundles.rend(), [name](const auto& it) { return it->name == name; });
    return found == bundles.rend() ? nullptr : *found;
}

std::vector<Ref<AssetBundle>> AssetBundle::AllLoaded() {
    return Service<Directory>().bundles;
}

void AssetBundle::UnloadAll(bool unloadObjects) {
    // AllLoaded returns a copy, which matters because TearDown erases bundles from the directory's
    // own list. The check passes over a bundle that is already gone by its turn.
    for (const Ref<AssetBundle>& bundle : AllLoaded()) {
        if (bundle) {
            bundle->Unload(unloadObjects);
        }
    }
}

void AssetBundle::Unload(bool unloadObjects) {
    DestroyImmediate(this);
    // The list is taken out of the bundle first, so destroying an object cannot disturb the loop.
    // If the objects are to stay, only the weak references are dropped.
    for (const WeakRef<Object>& object : std::exchange(owned, {})) {
        if (unloadObjects) {
            DestroyImmediate(object.Lock());
        }
    }
}

void AssetBundle::TearDown() {
    archive.reset();
    // Asks for the existing directory only, so that tearing down a bundle does not make the
    // service anew, for instance while the runtime is shutting down.
    if (auto* directory = ExistingService<Directory>()) {
        std::erase(directory->bundles, Ref<AssetBundle>(this));
    }
}

std::span<AssetBundle::Item> AssetBundle::ItemsOf(std::string_view assetName) const {
    const auto lookUp = [this](std::string_view file) {
        const std::string key = Text::ToLower(file);
        auto found = itemsByName.find(key);
        // "UI/Icon.png" is looked up as "ui/icon.png" and then as "assets/ui/icon.png".
        found = found != itemsByName.end() ? found : itemsByName.find("assets/" + key);
        return found != itemsByName.end() ? found->second : std::span<Item>();
    };
    const size_t mark = assetName.find('#');
    // The whole name goes first, so an asset whose path itself contains '#' can be found. Only if
    // that fails is "hero.model#arm" cut at the first '#', and "arm" compared with the sub-names
    // in the group of "hero.model".
    if (const auto whole = lookUp(assetName); !whole.empty() || mark == assetName.npos) {
        return whole;
    }
    for (Item& item : lookUp(assetName.substr(0, mark))) {
        if (Text::EqualsIgnoreCase(item.subName, assetName.substr(mark + 1))) {
            return {&item, 1};
        }
    }
    return {};
}

std::vector<std::string> AssetBundle::MainPaths(bool ofScenes) const {
    std::vector<std::string> paths;
    for (const Item& item : items) {
        if (item.subName.empty() && (item.type == BundleIndex::kSceneType) == ofScenes) {
            paths.push_back(item.path);
        }
    }
    return paths;
}

AssetBundle::Item* AssetBundle::FindScene(std::string_view sceneName) {
    auto found = ItemsOf(sceneName);
    // "Main" may thus stand for "Main.scene"; the suffix is tried only when the plain name finds
    // nothing.
    found = found.empty() ? ItemsOf(fmt::format("{}.scene", sceneName)) : found;
    return !found.empty() && found.front().type == BundleIndex::kSceneType ? &found.front() : nullptr;
}

bool AssetBundle::IsOfType(const Item& item, const TypeInfo& type) {
    // An unknown type is let through, so that loading it reports the fault.
    const TypeInfo* actual = Service<TypeRegistry>().Find(item.type);
    // Scenes never match, whatever the type, so asset loads pass over them; they are built through
    // BuildScene instead.
    return item.type != BundleIndex::kSceneType && (!actual || actual->IsA(type));
}

std::vector<Ref<Object>> AssetBundle::Load(std::span<Item> candidates, const TypeInfo& type, size_t limit) {
    std::vector<Ref<Object>> objects;
    for (Item& item : candidates) {
        // The limit counts matches, not candidates. With a limit of 1, a main asset of the wrong
        // type is skipped and the first fitting sub-asset is taken.
        if (objects.size() < limit && IsOfType(item, type)) {
            objects.push_back(DocumentLoader::LoadAsset(*this, item));
        }
    }
    return objects;
}

std::vector<Ref<Object>> AssetBundle::LoadOrLog(std::span<Item> candidates, const TypeInfo& type, size_t limit) {
    // One fault empties the whole result, including assets that were loaded before it.
    return OrLog([&] { return Load(candidates, type, limit); });
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadLater(std::span<Item> candidates, const TypeInfo& type,
                                                           size_t limit) {
    const auto request = std::make_shared<AssetBundleRequest>();
    // The name is resolved at once but loaded later, so the span is valid only while the bundle
    // lives, hence the check inside. `type` is captured by reference and must outlive the wait. An
    // unknown name is no failure: its span is empty, and so is allAssets.
    Service<LoadQueue>().Add(request, [request, bundle = Ref<AssetBundle>(this), candidates, &type, limit] {
        if (bundle) {
            request->allAssets = bundle->Load(candidates, type, limit);
        } else {
            request->Complete("The bundle was unloaded before the asset was loaded");
        }
    });
    return request;
}

Ref<Object> AssetBundle::LoadAsset(std::string_view assetName, const TypeInfo& type) {
    const auto objects = LoadOrLog(ItemsOf(assetName), type, 1);
    return objects.empty() ? nullptr : objects.front();
}

std::vector<Ref<Object>> AssetBundle::LoadAssetWithSubAssets(std::string_view assetName, const TypeInfo& type) {
    return LoadOrLog(ItemsOf(assetName), type, kAll);
}

std::vector<Ref<Object>> AssetBundle::LoadAllAssets(const TypeInfo& type) {
    return LoadOrLog(items, type, kAll);
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsync(std::string_view assetName, const TypeInfo& type) {
    return LoadLater(ItemsOf(assetName), type, 1);
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetWithSubAssetsAsync(std::string_view assetName,
                                                                             const TypeInfo& type) {
    return LoadLater(ItemsOf(assetName), type, kAll);
}

std::set<std::string> AssetBundle::Verify() {
    // Calls Load directly, since LoadOrLog would swallow the fault that this method has to throw.
    Load(items, TypeOf<Object>(), kAll);
    for (Item& item : items) {
        if (item.type == BundleIndex::kSceneType) {
            for (const Ref<GameObject>& root : DocumentLoader::BuildScene(*this, item)) {
                // The scenes are built only to prove that they can be, so their objects go at
                // once.
                DestroyImmediate(root);
            }
        }
    }
    return referencedBundles;
}

void AssetBundle::Own(Object& object) {
    // Dead references are swept out only when the vector is full, which keeps the cost of each
    // call low on average. With 8 of 8 places used and 3 dead, 5 remain and the new one fits
    // without growing.
    if (owned.size() == owned.capacity()) {
        std::erase_if(owned, [](const WeakRef<Object>& earlier) { return !earlier.Lock(); });
    }
    owned.emplace_back(object);
}

}  // namespace Engine
