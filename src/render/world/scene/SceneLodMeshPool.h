#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "assets/loaders/IAssetLoader.h"
#include "engine/base/OrderedMap.h"
#include "engine/graphics/Mesh.h"
#include "render/world/scene/SceneLODsData.h"

namespace SrpEngine::LOD {

/// One scene's loaded LOD meshes: per mesh info, a list by level. A level loads at most once at a time; what is
/// loaded stays until the pool is disposed. Main thread only.
class SceneLodMeshPool final : public std::enable_shared_from_this<SceneLodMeshPool> {
public:
    SceneLodMeshPool() = default;
    SceneLodMeshPool(const SceneLodMeshPool&) = delete;
    SceneLodMeshPool& operator=(const SceneLodMeshPool&) = delete;

    static const Engine::TypeInfo& TypeOfMesh();

    void SetAssetLoder(std::shared_ptr<Modules::IAssetLoader> loader) { assetLoader = std::move(loader); }
    const std::shared_ptr<Modules::IAssetLoader>& AssetLoader() const { return assetLoader; }

    /// The level's mesh, else the first pooled one below the list's last entry; false when there is neither.
    bool TryGetMesh(int32_t key, int32_t lodLevel, Engine::Ref<Engine::Mesh>& mesh, int32_t& meshLevel) const;
    /// Starts the load of the level unless it has no entry, is loading already, or there is no loader.
    void LoadMesh(const SceneMeshInfo& meshInfo, int32_t lodLevel, bool async);
    /// Gives back every pooled mesh and stops every load in flight.
    void Disopse();

    bool IsLoading(int32_t loadKey) const { return loadingSessions.Contains(loadKey); }

private:
    void LoadCallBack(const Engine::Ref<Engine::Mesh>& mesh, int32_t key, int32_t lodLevel, int32_t loadKey);

    std::shared_ptr<Modules::IAssetLoader> assetLoader;
    Engine::OrderedMap<int32_t, std::vector<Engine::Ref<Engine::Mesh>>> lookup;
    Engine::OrderedMap<int32_t, int32_t> loadingSessions;
    bool inLoadCall = false;
    bool deliveredInCall = false;
};

}  // namespace SrpEngine::LOD
