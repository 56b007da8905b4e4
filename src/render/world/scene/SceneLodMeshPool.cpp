/*
 * Caches LOD meshes by mesh info key and level, and loads missing ones through the asset loader.
 * LoadMesh starts a request and notes its session, the callback hands the result to LoadCallBack,
 * and TryGetMesh then finds it in the lookup. The pool must be owned by a shared_ptr, because the
 * callback reaches it through weak_from_this and would otherwise give the mesh straight back.
 */
#include "render/world/scene/SceneLodMeshPool.h"

#include "engine/object/TypeRegistry.h"

namespace SrpEngine::LOD {

const Engine::TypeInfo& SceneLodMeshPool::TypeOfMesh() {
    return Engine::TypeOf<Engine::Mesh>();
}

bool SceneLodMeshPool::TryGetMesh(int32_t key, int32_t lodLevel, Engine::Ref<Engine::Mesh>& mesh,
                                  int32_t& meshLevel) const {
    // Reset first, so a false return leaves a null mesh and level -1.
    mesh = nullptr;
    meshLevel = -1;
    const std::vector<Engine::Ref<Engine::Mesh>>* levels = lookup.Find(key);
    if (!levels) {
        return false;
    }
    if (lodLevel >= 0 && static_cast<size_t>(lodLevel) < levels->size() && (*levels)[static_cast<size_t>(lodLevel)]) {
        mesh = (*levels)[static_cast<size_t>(lodLevel)];
        meshLevel = lodLevel;
        return true;
    }
    // The last entry is never offered as a substitute, only when asked for by its own level. With
    // a list of three holding just level 2, a request for level 0 fails.
    for (size_t level = 0; level + 1 < levels->size(); ++level) {
        if ((*levels)[level]) {
            mesh = (*levels)[level];
            meshLevel = static_cast<int32_t>(level);
            return true;
        }
    }
    return false;
}

void SceneLodMeshPool::LoadMesh(const SceneMeshInfo& meshInfo, int32_t lodLevel, bool async) {
    if (lodLevel < 0 || static_cast<size_t>(lodLevel) >= meshInfo.lods.size()) {
        return;
    }
    const SceneLODInfo& lod = meshInfo.lods[static_cast<size_t>(lodLevel)];
    // Sessions are listed by the level's own key, not by the mesh info key used in the lookup.
    if (loadingSessions.Contains(lod.key) || !assetLoader) {
        return;
    }
    // The pool may go before the loader answers; the mesh then goes straight back.
    auto callBack = [weak = weak_from_this(), loader = std::weak_ptr<Modules::IAssetLoader>(assetLoader),
                     key = meshInfo.key, lodLevel, loadKey = lod.key](const Engine::Ref<Engine::Object>& object) {
        const std::shared_ptr<SceneLodMeshPool> pool = weak.lock();
        Engine::Ref<Engine::Mesh> mesh = object.As<Engine::Mesh>();
        // An object that is not a mesh is released here. With the pool still alive, the code goes
        // on with a null mesh, which LoadCallBack ignores.
        if (!pool || (object && !mesh)) {
            if (const std::shared_ptr<Modules::IAssetLoader> owner = object ? loader.lock() : nullptr) {
                owner->ReleaseObject(object);
            }
            if (!pool) {
                return;
            }
        }
        if (mesh && pool->inLoadCall) {
            pool->deliveredInCall = true;
        }
        pool->LoadCallBack(mesh, key, lodLevel, loadKey);
    };
    // A local owner keeps the loader alive through the call, even if the callback replaces the
    // pool's loader.
    const std::shared_ptr<Modules::IAssetLoader> loader = assetLoader;
    inLoadCall = true;
    deliveredInCall = false;
    const int32_t session =
        async ? loader->LoadObjectAsync(lod.bundleName, lod.assetName, lod.subAssetName, TypeOfMesh(),
                                        std::move(callBack))
              : loader->LoadObject(lod.bundleName, lod.assetName, lod.subAssetName, TypeOfMesh(), std::move(callBack));
    inLoadCall = false;
    // A loader may deliver before it returns. LoadCallBack has then already removed the session,
    // and noting it now would mark the level as loading for good and block later loads.
    if (!deliveredInCall) {
        loadingSessions[lod.key] = session;
    }
}

void SceneLodMeshPool::LoadCallBack(const Engine::Ref<Engine::Mesh>& mesh, int32_t key, int32_t lodLevel,
                                    int32_t loadKey) {
    if (!mesh) {
        return;
    }
    std::vector<Engine::Ref<Engine::Mesh>>& levels = lookup[key];
    // Grows the list just enough: level 2 arriving first gives three entries, with 0 and 1 null.
    // TryGetMesh therefore tests entries for null.
    if (levels.size() <= static_cast<size_t>(lodLevel)) {
        levels.resize(static_cast<size_t>(lodLevel) + 1);
    }
    levels[static_cast<size_t>(lodLevel)] = mesh;
    loadingSessions.Remove(loadKey);
}

void SceneLodMeshPool::Disopse() {
    // Taken out first: the loader may call back into the pool while it is given things back.
    auto pooled = std::move(lookup);
    // A move need not leave the map empty, so it is cleared explicitly.
    lookup.clear();
    auto loading = std::move(loadingSessions);
    loadingSessions.clear();
    if (!assetLoader) {
        return;
    }
    for (const auto& [key, levels] : pooled) {
        for (const Engine::Ref<Engine::Mesh>& mesh : levels) {
            if (mesh) {
                assetLoader->ReleaseObject(mesh);
            }
        }
    }
    for (const auto& [loadKey, session] : loading) {
        assetLoader->StopLoad(session);
    }
}

}  // namespace SrpEngine::LOD
