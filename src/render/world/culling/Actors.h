#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "assets/loaders/IAssetLoader.h"
#include "core/engine/SRPScheduler.h"
#include "engine/base/Event.h"
#include "render/world/culling/ActorLodMeshPool.h"
#include "render/world/culling/SRPActor.h"

namespace SrpEngine::Modules {

/// The actor-LOD module, a service. It keeps the registered actors in slots (a freed slot is the next one taken) and,
/// once a frame as a listener of the engine scheduler, visits them round-robin under the settings' cost budget:
/// updating their culling boxes and switching their meshes. It follows the loader registry's choice of loader.
class Actors {
public:
    /// Made and initialised on first use.
    static Actors& Instance();

    Actors() = default;
    Actors(const Actors&) = delete;
    Actors& operator=(const Actors&) = delete;
    ~Actors();

    /// Makes the mesh pool and joins the scheduler's frame; once until disposed.
    void Initialize();
    /// Leaves the frame, disposes every actor and the pool, and drops the loader. The slots stay.
    void Dispose();
    bool IsInitialized() const { return isInitialized; }

    /// Null until initialised.
    ActorLodMeshPool* ActorMeshPool() const { return actorMeshPool.get(); }
    void SetAssetLoader(std::shared_ptr<IAssetLoader> loader);
    const std::shared_ptr<IAssetLoader>& AssetLoader() const { return assetLoader; }

    /// An actor already registered is ignored.
    void AddActor(SRPActor& actor);
    /// An unknown actor is ignored; else its slot is freed and it is disposed.
    void RemoveActor(SRPActor& actor);
    bool Contains(const SRPActor& actor) const;

    /// The frame's work.
    void UpdateActors();

    const std::vector<Engine::Ref<SRPActor>>& ActorList() const { return actorList; }
    const std::vector<int32_t>& FreeSlotIndices() const { return freeSlotIndices; }
    int32_t UpdateOffset() const { return updateOffset; }

private:
    bool isInitialized = false;
    std::unordered_map<int32_t, int32_t> actorDic;  ///< Instance id to slot.
    std::vector<Engine::Ref<SRPActor>> actorList;   ///< An empty slot holds none.
    std::vector<int32_t> freeSlotIndices;
    int32_t updateOffset = 0;
    std::shared_ptr<ActorLodMeshPool> actorMeshPool;
    std::shared_ptr<IAssetLoader> assetLoader;
    SRPScheduler::ListenerHandle updateHandle;
    Engine::EventHandle loaderChangedHandle;
};

}  // namespace SrpEngine::Modules
