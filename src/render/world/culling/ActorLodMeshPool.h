#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "assets/loaders/IAssetLoader.h"
#include "engine/base/OrderedMap.h"
#include "engine/graphics/Mesh.h"
#include "render/world/culling/SRPActor.h"

namespace SrpEngine::Modules {

/// The low meshes of actors, shared between actors by a numeric key and counted by reference. A mesh is loaded once
/// through the asset loader and given back to it when its last reference goes. Main thread only.
class ActorLodMeshPool final : public std::enable_shared_from_this<ActorLodMeshPool> {
public:
    ActorLodMeshPool() = default;
    ActorLodMeshPool(const ActorLodMeshPool&) = delete;
    ActorLodMeshPool& operator=(const ActorLodMeshPool&) = delete;

    /// The type that the loader is asked for.
    static const Engine::TypeInfo& TypeOfMesh();

    void SetAssetLoder(std::shared_ptr<IAssetLoader> loader) { assetLoader = std::move(loader); }
    const std::shared_ptr<IAssetLoader>& AssetLoader() const { return assetLoader; }

    /// The loaded mesh of the key; false while none has come.
    bool TryGetMesh(uint32_t key, Engine::Ref<Engine::Mesh>& mesh) const;
    /// Starts the load of the item's low mesh, unless one for its key is in flight, it has no renderer, its names
    /// are incomplete (logged) or there is no loader.
    void LoadMesh(const SRPActor::LODItem& item, bool async);
    void AddRef(uint32_t key);
    /// At the last reference the loaded mesh goes back to the loader.
    void RemoveRef(uint32_t key);
    /// Where a load ends. Nothing leaves the key marked as loading; a mesh for a key that nobody holds goes back.
    void LoadCallBack(const Engine::Ref<Engine::Mesh>& mesh, uint32_t key);
    /// Gives back every loaded mesh and stops every load in flight; the reference counts stay.
    void Disopse();

    bool IsLoading(uint32_t key) const { return loadingSessions.Contains(key); }
    int32_t RefCount(uint32_t key) const;
    size_t LoadedCount() const { return lookup.size(); }

private:
    std::shared_ptr<IAssetLoader> assetLoader;
    Engine::OrderedMap<uint32_t, Engine::Ref<Engine::Mesh>> lookup;
    Engine::OrderedMap<uint32_t, int32_t> loadingSessions;
    std::unordered_map<uint32_t, int32_t> refDic;
    bool inLoadCall = false;       ///< Within the loader's load call.
    bool deliveredInCall = false;  ///< The loader answered with a mesh before returning.
};

}  // namespace SrpEngine::Modules
