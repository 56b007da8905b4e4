/*
 * Shares loaded LOD meshes by key and counts their users. LoadMesh starts a load, LoadCallBack
 * files the result in the lookup, and the last RemoveRef gives the mesh back to the loader.
 * Callers must hold a reference before the mesh arrives, because a mesh that nobody references is
 * returned at once.
 */
#include "render/world/culling/ActorLodMeshPool.h"

#include "engine/base/Log.h"
#include "engine/object/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace SrpEngine::Modules {

const Engine::TypeInfo& ActorLodMeshPool::TypeOfMesh() {
    return Engine::TypeOf<Engine::Mesh>();
}

bool ActorLodMeshPool::TryGetMesh(uint32_t key, Engine::Ref<Engine::Mesh>& mesh) const {
    if (const Engine::Ref<Engine::Mesh>* found = lookup.Find(key)) {
        mesh = *found;
        return true;
    }
    return false;
}

void ActorLodMeshPool::LoadMesh(const SRPActor::LODItem& item, bool async) {
    // One load per key: a second request while the first is pending is dropped.
    if (loadingSessions.Contains(item.key) || !item.renderer) {
        return;
    }
    if (item.lodBundleName.empty() || item.lodAssetName.empty() || item.lodSubAssetName.empty()) {
        const Engine::Transform* parent = item.renderer->GetTransform().Parent();
        Engine::Log::Error("[SrpActor] lod asset missing! {0} parent:{1}", item.renderer->Name(),
                           parent ? parent->GetGameObject().Name() : std::string());
        return;
    }
    if (!assetLoader) {
        return;
    }
    // The pool may go before the loader answers; the mesh then goes straight back.
    auto callBack = [weak = weak_from_this(), loader = std::weak_ptr<IAssetLoader>(assetLoader),
                     key = item.key](const Engine::Ref<Engine::Object>& object) {
        const std::shared_ptr<ActorLodMeshPool> pool = weak.lock();
        Engine::Ref<Engine::Mesh> mesh = object.As<Engine::Mesh>();
        // An object of the wrong type is returned to the loader and then treated as a failed load,
        // with a null mesh.
        if (!pool || (object && !mesh)) {
            if (const std::shared_ptr<IAssetLoader> owner = object ? loader.lock() : nullptr) {
                owner->ReleaseObject(object);
            }
            if (!pool) {
                return;
            }
        }
        if (mesh && pool->inLoadCall) {
            pool->deliveredInCall = true;
        }
        pool->LoadCallBack(mesh, key);
    };
    // The loader may answer before it returns, and the session is then over.
    const std::shared_ptr<IAssetLoader> loader = assetLoader;
    inLoadCall = true;
    deliveredInCall = false;
    const int32_t session = async ? loader->LoadObjectAsync(item.lodBundleName, item.lodAssetName, item.lodSubAssetName,
                                                            TypeOfMesh(), std::move(callBack))
                                  : loader->LoadObject(item.lodBundleName, item.lodAssetName, item.lodSubAssetName,
                                                       TypeOfMesh(), std::move(callBack));
    inLoadCall = false;
    // After an answer within the call, LoadCallBack has already run. Recording the session now
    // would leave an entry that nothing removes on arrival, and later loads of this key would be
    // refused.
    if (!deliveredInCall) {
        loadingSessions[item.key] = session;
    }
}

void ActorLodMeshPool::AddRef(uint32_t key) {
    ++refDic[key];
}

void ActorLodMeshPool::RemoveRef(uint32_t key) {
    const auto found = refDic.find(key);
    if (found == refDic.end()) {
        Engine::Log::Error("[ActorLodMeshPool] RemoveRef出错 key:{0}", key);
        return;
    }
    // After two AddRef calls the first RemoveRef leaves 1 and keeps the mesh; the second reaches 0
    // and releases it.
    if (--found->second > 0) {
        return;
    }
    refDic.erase(found);
    // Nothing is found if the mesh is still loading; LoadCallBack then sees no reference and
    // returns it.
    if (Engine::Ref<Engine::Mesh>* mesh = lookup.Find(key)) {
        // The local reference keeps the mesh alive past the removal of its entry, until the loader
        // has it back.
        const Engine::Ref<Engine::Mesh> released = std::move(*mesh);
        lookup.Remove(key);
        if (assetLoader) {
            assetLoader->ReleaseObject(released);
        }
    }
}

void ActorLodMeshPool::LoadCallBack(const Engine::Ref<Engine::Mesh>& mesh, uint32_t key) {
    // A failed load keeps its session entry, so LoadMesh does not request that key again while the
    // entry stands.
    if (!mesh) {
        return;
    }
    loadingSessions.Remove(key);
    if (!refDic.contains(key)) {
        if (assetLoader) {
            assetLoader->ReleaseObject(mesh);
        }
        return;
    }
    lookup[key] = mesh;
}

void ActorLodMeshPool::Disopse() {
    // Taken out first: the loader may call back into the pool while it is given things back.
    auto loaded = std::move(lookup);
    // A moved-from container has no guaranteed content, so it is emptied explicitly.
    lookup.clear();
    auto loading = std::move(loadingSessions);
    loadingSessions.clear();
    if (!assetLoader) {
        return;
    }
    for (const auto& [key, mesh] : loaded) {
        assetLoader->ReleaseObject(mesh);
    }
    // Loads still running are stopped by session. Reference counts are left alone, so RemoveRef
    // still works for users that outlast this call.
    for (const auto& [key, session] : loading) {
        assetLoader->StopLoad(session);
    }
}

int32_t ActorLodMeshPool::RefCount(uint32_t key) const {
    const auto found = refDic.find(key);
    return found == refDic.end() ? 0 : found->second;
}

}  // namespace SrpEngine::Modules
