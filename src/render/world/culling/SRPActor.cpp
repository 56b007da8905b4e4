/*
 * Moves an actor's meshes between their originals and low-detail ones, in small steps whose cost
 * the caller can budget. OnCreate records the original meshes and the actor's box; once the box
 * holds a culling slot, OnCullingInvoke only stores near or far, and the next UpdateActor acts on
 * it. Each LODItem keeps the wish (useLowMesh) apart from the state (isLowMeshUsed), and
 * UpdateMesh brings the two together. References taken on the pool's keys are given back in
 * Dispose.
 */
#include "render/world/culling/SRPActor.h"

#include "engine/base/Log.h"
#include "engine/base/Service.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "render/world/culling/Actors.h"
#include "render/world/culling/BoundsCullings.h"

namespace SrpEngine::Modules {

namespace {

/// The cost of a mesh switch, against the actor module's frame budget.
constexpr int kSwitchCost = 5;

/// The pool of the running module; none at shutdown, when the module has gone before its last actors.
ActorLodMeshPool* ExistingPool() {
    Actors* actors = Engine::ExistingService<Actors>();
    return actors ? actors->ActorMeshPool() : nullptr;
}

}  // namespace

// The original mesh and the three flags are not stored, so OnCreate has to read originalMesh
// again. The key is stored as it is; nothing here derives it from the names.
void SRPActor::LODItem::Describe(Engine::TypeBuilder<LODItem>& type) {
    type.Named("SrpEngine.Modules.SRPActor.LODItem");
    type.Stored<&LODItem::renderer>("renderer");
    type.Stored<&LODItem::skinnedMeshRenderer>("skinnedMeshRenderer");
    type.Stored<&LODItem::meshFilter>("meshFilter");
    type.Stored<&LODItem::screenSize>("screenSize");
    type.Stored<&LODItem::lodBundleName>("lodBundleName");
    type.Stored<&LODItem::lodAssetName>("lodAssetName");
    type.Stored<&LODItem::lodSubAssetName>("lodSubAssetName");
    type.Stored<&LODItem::key>("key");
}

void SRPActor::Describe(Engine::TypeBuilder<SRPActor>& type) {
    type.Named("SrpEngine.Modules.SRPActor").Base<Engine::Component>();
    type.Stored<&SRPActor::assetMask>("assetMask");
    type.Stored<&SRPActor::lodItems>("lodItems");
    type.Stored<&SRPActor::async>("async");
}

void SRPActor::LODItem::SetUseLowMesh(bool flag) {
    useLowMesh = flag;
    UpdateMesh();
}

// Serves a mesh that comes after the wish: it is applied at once if useLowMesh is already set,
// else kept for later.
void SRPActor::LODItem::SetLowMesh(const Engine::Ref<Engine::Mesh>& mesh) {
    lowMesh = mesh;
    UpdateMesh();
}

// With the low mesh wanted but absent, the high one stays on show and the result is false.
bool SRPActor::LODItem::UpdateMesh() {
    if (useLowMesh) {
        if (!isLowMeshUsed && lowMesh) {
            ApplyMesh(lowMesh);
            isLowMeshUsed = true;
            return true;
        }
    } else if (isLowMeshUsed) {
        ApplyMesh(originalMesh);
        isLowMeshUsed = false;
        return true;
    }
    return false;
}

// Prefers the skinned renderer to the mesh filter, as OnCreate does when it reads originalMesh, so
// a mesh goes back where it came from.
void SRPActor::LODItem::ApplyMesh(const Engine::Ref<Engine::Mesh>& mesh) {
    if (skinnedMeshRenderer) {
        skinnedMeshRenderer->SetSharedMesh(mesh);
    } else if (meshFilter) {
        meshFilter->SetSharedMesh(mesh);
    } else if (renderer) {
        Engine::Log::Error("SRPActor UpdateMesh异常 {0}", renderer->Name());
    }
}

// TryLoadLowMesh comes here on every visit while a load is pending; refFlag keeps that to one
// reference.
void SRPActor::LODItem::AddLowMeshRef(ActorLodMeshPool& pool) {
    if (!refFlag) {
        refFlag = true;
        pool.AddRef(key);
    }
}

// The high mesh goes back before the reference is given up, so the pool's mesh is off the renderer
// by then. Without a pool only the flag is cleared.
void SRPActor::LODItem::Dispose(ActorLodMeshPool* pool) {
    lowMesh = nullptr;
    useLowMesh = false;
    UpdateMesh();
    if (refFlag) {
        refFlag = false;
        if (pool) {
            pool->RemoveRef(key);
        }
    }
}

void SRPActor::OnCreate() {
    Engine::Bounds box;
    bool first = true;
    float largest = 0.0f;
    for (LODItem& item : lodItems) {
        Engine::Bounds itemBox;
        if (item.renderer) {
            itemBox = item.renderer->WorldBounds();
            if (item.skinnedMeshRenderer) {
                item.originalMesh = item.skinnedMeshRenderer->SharedMesh();
            } else if (item.meshFilter) {
                item.originalMesh = item.meshFilter->SharedMesh();
            }
        }
        // The first item's box starts the union, so the default box never enters it.
        if (first) {
            box = itemBox;
            largest = item.screenSize;
            first = false;
        } else {
            box.Encapsulate(itemBox);
            largest = std::max(largest, item.screenSize);
        }
    }
    screenSize = largest;
    // Taken relative to the position so that the box can follow the actor: at (10,0,0) with its
    // centre at (10,1,0) the offset is (0,1,0), and after a move to (20,0,0) the centre is
    // (20,1,0). The extents stay as measured here.
    offset = box.center - GetTransform().Position();
    boundsExtents = box.extents;
}

void SRPActor::OnStart() {
    // An actor switched off before its first frame joins when it is switched on.
    if (isEnabled) {
        Actors::Instance().AddActor(*this);
    }
}

void SRPActor::OnDestroy() {
    if (Actors* actors = Engine::ExistingService<Actors>()) {
        actors->RemoveActor(*this);
    }
    // Not registered (switched off, or never started), it may still hold what a visit gave it.
    Dispose();
}

void SRPActor::SetEnable(bool enable) {
    if (isEnabled == enable) {
        return;
    }
    isEnabled = enable;
    if (enable) {
        Actors::Instance().AddActor(*this);
    } else if (Actors* actors = Engine::ExistingService<Actors>()) {
        actors->RemoveActor(*this);
    }
}

// Gives up an old slot first, so an actor holds one at most. The actor counts as near until the
// culling reports otherwise.
void SRPActor::AddCullingBounds() {
    isNearDistance = true;
    if (cullingId >= 0) {
        RemoveCullingBounds();
    }
    cullingId =
        BoundsCullings::Instance().AddCullingBounds(GetBoundsCenter(), boundsExtents, 0.0f, screenSize, this, 0, true);
}

void SRPActor::RemoveCullingBounds() {
    if (cullingId >= 0) {
        if (BoundsCullings* cullings = Engine::ExistingService<BoundsCullings>()) {
            cullings->RemoveCullingBounds(cullingId);
        }
    }
    // Reset even when the service has gone. Without a slot the actor counts as near, so
    // UpdateActor then wants low meshes only if they are forced.
    cullingId = -1;
    isNearDistance = true;
}

Engine::Vector3 SRPActor::GetBoundsCenter() const {
    return GetTransform().Position() + offset;
}

// The cost is 1, or 2 with a slot to update, plus what the items add: with a slot and two items
// switching, 2 + 5 + 5 = 12.
int SRPActor::UpdateActor(float screenFactor, float distance) {
    int cost = 1;
    if (cullingId >= 0) {
        BoundsCullings::Instance().UpdateCullingBounds(cullingId, GetBoundsCenter(), boundsExtents, distance,
                                                       screenSize * screenFactor);
        cost = 2;
    }
    // Forcing low wins over forcing high, and forcing high wins over being far.
    const bool wantLow = forceUseLowMesh || (!isNearDistance && !forceUseHighMesh);
    for (LODItem& item : lodItems) {
        if (wantLow) {
            cost += TryLoadLowMesh(item);
        } else {
            item.useLowMesh = false;
            if (item.UpdateMesh()) {
                cost += kSwitchCost;
            }
        }
    }
    return cost;
}

int SRPActor::TryLoadLowMesh(LODItem& item) {
    if (item.isLowMeshUsed) {
        return 0;
    }
    ActorLodMeshPool* pool = ExistingPool();
    if (!pool) {
        return 0;
    }
    // The reference comes before the lookup and the load, so the pool counts this user from the
    // start.
    item.AddLowMeshRef(*pool);
    Engine::Ref<Engine::Mesh> mesh;
    if (pool->TryGetMesh(item.key, mesh)) {
        item.lowMesh = std::move(mesh);
        item.SetUseLowMesh(true);
        return kSwitchCost;
    }
    // Nothing is switched on this path; while the item is still high and low is wanted, the next
    // visit asks the pool again.
    pool->LoadMesh(item, async);
    return 1;
}

void SRPActor::Dispose() {
    RemoveCullingBounds();
    ActorLodMeshPool* pool = ExistingPool();
    for (LODItem& item : lodItems) {
        item.Dispose(pool);
    }
}

void SRPActor::SetForceUseHighMesh(bool value) {
    if (forceUseHighMesh == value) {
        return;
    }
    forceUseHighMesh = value;
    if (cullingId >= 0) {
        for (LODItem& item : lodItems) {
            item.SetUseLowMesh(!value);
        }
    }
}

void SRPActor::SetForceUseLowMesh(bool value) {
    if (forceUseLowMesh == value) {
        return;
    }
    forceUseLowMesh = value;
    // Without a slot only the flag changes, and the next UpdateActor reads it. No mesh is loaded
    // here, so an item without its low mesh stays high.
    if (cullingId >= 0) {
        for (LODItem& item : lodItems) {
            item.SetUseLowMesh(value);
        }
    }
}

int SRPActor::OnCullingInvoke(bool active, int /*param*/) {
    isNearDistance = active;
    return 1;
}

}  // namespace SrpEngine::Modules
