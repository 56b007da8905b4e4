#pragma once

#include <cstdint>

#include "engine/graphics/MeshRenderer.h"
#include "render/world/scene/SceneLODsData.h"

namespace SrpEngine::LOD {

struct LODCore {
    static constexpr int32_t MaxLodLevel = 4;
};

/// The shader property ids of the LOD culling kernel, looked up once; a service.
struct LODCullingShaderID {
    static const LODCullingShaderID& Get();

    LODCullingShaderID();

    int CullingObjectDataArraySize;
    int LodParams;
    int CullingObjectDataArray;
    int VisibleObjectDataList;
};

/// A scene renderer under LOD control, and what it had when gathered: the cullings switch its visibility, mesh
/// level (with the level's lightmap), material level and shader level through it, and bring it back to level 0.
class LODRenderer {
public:
    static constexpr uint32_t midShaderMask = 8;           ///< `DefaultMidLod`.
    static constexpr uint32_t defaultMask = ~uint32_t{1};  ///< Every bit but `Default`.

    /// The filter, the renderer or the level-0 mesh is gone.
    bool IsInValid() const { return !filter || !renderer || !originalMesh; }
    Engine::Mesh* GetSharedMesh() const { return filter ? filter->SharedMesh().Get() : nullptr; }
    int32_t GetLodLevel() const { return lodLevel; }
    bool IsActive() const { return active; }
    bool UsesShaderMid() const { return useMidShader; }

    void SwitchMidMat();
    void SwitchLowMat();
    void RevertSharedMat();
    void UpdateSortingOrder(const Engine::Ref<Engine::Material>& material);
    /// The scene material, the gathered mask and the level-0 mesh back; the mid shader off.
    void RevertAll();
    /// Also puts the level's lightmap on when the mesh changes; the level is recorded either way.
    void SetSharedMesh(const Engine::Ref<Engine::Mesh>& mesh, int32_t level, int32_t lightMpaIndexOffset);
    /// Deactivating without the force only records the state.
    void SetActive(bool value, bool isForceUpdateRendering);
    void UseShaderMid(bool useMid);

    int32_t sceneIndex = -1;
    int32_t lodIndex = -1;
    Engine::Ref<Engine::MeshFilter> filter;
    Engine::Ref<Engine::MeshRenderer> renderer;
    uint32_t originalLayerMask = 0;
    Engine::Ref<Engine::Mesh> originalMesh;
    Engine::Ref<Engine::Material> originalMat;
    Engine::Ref<Engine::Material> midMat;
    Engine::Ref<Engine::Material> lowMat;
    SceneLightMapInfo sceneLightMapInfos;

private:
    void SwitchMat(const Engine::Ref<Engine::Material>& material);

    bool active = true;
    bool useMidShader = false;
    int32_t lodLevel = 0;
};

}  // namespace SrpEngine::LOD
