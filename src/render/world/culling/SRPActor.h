#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/SkinnedMeshRenderer.h"
#include "engine/scene/Component.h"
#include "render/core/modules/BoundsCullingHook.h"

namespace SrpEngine::Modules {

class ActorLodMeshPool;

/// The LOD record of an actor. It lists the actor's meshes, each with a low-detail mesh that the shared pool loads,
/// and registers the actor's box with the bounds culling, which reports whether the actor is near (within a distance
/// or big enough on screen). The actor module visits it under a frame budget and switches its meshes to the low ones
/// while it is not near, or while they are forced.
class SRPActor final : public Engine::Component, public IBoundsCullingObserver {
public:
    static void Describe(Engine::TypeBuilder<SRPActor>& type);

    /// One of the actor's meshes: the renderer that shows it, the component whose shared mesh is switched, and
    /// where its low mesh comes from.
    struct LODItem {
        static void Describe(Engine::TypeBuilder<LODItem>& type);

        Engine::Ref<Engine::Renderer> renderer;
        /// When set, its shared mesh is the one switched; else the mesh filter's.
        Engine::Ref<Engine::SkinnedMeshRenderer> skinnedMeshRenderer;
        Engine::Ref<Engine::MeshFilter> meshFilter;
        float screenSize = 0.0f;  ///< The relative screen size below which the item may go low.
        std::string lodBundleName;
        std::string lodAssetName;
        std::string lodSubAssetName;
        uint32_t key = 0;  ///< The low mesh's identity in the pool.

        Engine::Ref<Engine::Mesh> originalMesh;
        Engine::Ref<Engine::Mesh> lowMesh;
        bool useLowMesh = false;
        bool isLowMeshUsed = false;
        bool refFlag = false;  ///< The item holds a reference on its key in the pool.

        void SetUseLowMesh(bool flag);
        void SetLowMesh(const Engine::Ref<Engine::Mesh>& mesh);
        /// Applies the low mesh when it is wanted and there, the high one when it is not wanted; true on a switch.
        bool UpdateMesh();
        /// Takes the item's one reference on its key.
        void AddLowMeshRef(ActorLodMeshPool& pool);
        /// The high mesh back, and the reference given up.
        void Dispose(ActorLodMeshPool* pool);

    private:
        void ApplyMesh(const Engine::Ref<Engine::Mesh>& mesh);
    };

    int32_t assetMask = 1;
    std::vector<LODItem> lodItems;
    bool async = true;  ///< Low meshes load asynchronously.

    /// Takes part in actor LOD or leaves it; leaving puts the high meshes back and frees the culling slot.
    void SetEnable(bool enable);
    bool IsEnabled() const { return isEnabled; }
    bool IsAddedCulling() const { return cullingId >= 0; }

    void AddCullingBounds();
    void RemoveCullingBounds();
    Engine::Vector3 GetBoundsCenter() const;
    /// One visit of the actor module; gives its cost.
    int UpdateActor(float screenFactor, float distance);
    int TryLoadLowMesh(LODItem& item);
    /// Frees the culling slot and restores every item's high mesh.
    void Dispose();

    bool ForceUseHighMesh() const { return forceUseHighMesh; }
    /// Acts on a change only; while the actor holds a culling slot, every item's low mesh is wanted exactly when
    /// high is not forced, until the next visit decides again.
    void SetForceUseHighMesh(bool value);
    bool ForceUseLowMesh() const { return forceUseLowMesh; }
    /// Acts on a change only; while the actor holds a culling slot, every item's low mesh is wanted exactly when low
    /// is forced.
    void SetForceUseLowMesh(bool value);

    int OnCullingInvoke(bool active, int param) override;

    const Engine::Vector3& BoundsExtents() const { return boundsExtents; }
    const Engine::Vector3& Offset() const { return offset; }
    int32_t CullingId() const { return cullingId; }
    bool IsNearDistance() const { return isNearDistance; }
    float ScreenSize() const { return screenSize; }

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    bool isEnabled = true;
    Engine::Vector3 boundsExtents{0.0f};
    Engine::Vector3 offset{0.0f};
    int32_t cullingId = -1;
    bool isNearDistance = true;
    bool forceUseHighMesh = false;
    bool forceUseLowMesh = false;
    float screenSize = 0.0f;
};

}  // namespace SrpEngine::Modules
