#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/Math.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/PropertySheet.h"
#include "render/world/detail/TerrainDetailObj.h"
#include "render/world/terrain/TerrainCore.h"

namespace Engine {
class CommandBuffer;
}

namespace SrpEngine::Terrain {

class SRPTerrainData;
class ITerrainEffect;

/// The base of the three detail renderers: it gathers the per-point transforms, the template's material and meshes,
/// and applies the terrain touch effects before a draw. A terrain draw pass, called for main and edit-mode cameras.
class TerrainDetailRenderer : public ITerrainDrawPass {
public:
    TerrainDetailRenderer(TerrainDetailObj& detailObject, SRPTerrainData* terrainData);
    ~TerrainDetailRenderer() override = default;

    void SetDirty() override { isDirty = true; }
    void Prepare(PipelineContext& /*context*/) override {}
    void PreDraw(PipelineContext& /*context*/) override {}
    void Draw(PipelineContext& /*context*/) override {}
    void Release(PipelineContext& /*context*/) override {}
    void Dispose() override {}
    virtual void UpdateMaterialProperty(PipelineContext& context);
    /// Triangles per screen cell of the last gathering, or none.
    virtual const std::vector<int32_t>* GetScreenTriangles() const { return nullptr; }

    /// Asks for a count of drawn triangles per cell of a tileCount x tileCount screen grid at the next draws.
    void BeginCollect(int32_t newTileCount);
    /// The detail object has points and its template the mesh renderer, material, mesh filter and mesh it needs.
    bool CheckValid() const;

    const std::vector<Engine::Matrix4x4>& ObjToWorldMatrixs() const { return objToWorldMatrixs; }
    const Engine::Ref<Engine::Material>& DetailMaterial() const { return material; }
    const Engine::Ref<Engine::Mesh>& DetailMesh() const { return mesh; }
    const Engine::Vector3& BoundsExtents() const { return boundsExtents; }
    bool IsDirty() const { return isDirty; }

protected:
    /// Builds the transforms, tiles, material and meshes. With `isGPUDriven` each matrix carries its point's tile in
    /// its last element. False when the tile grid cannot be built.
    bool GatherDetailInfo(int32_t tileSize, bool isGPUDriven);
    /// Switches the touch keyword off, then lets every touch effect write itself into the buffer.
    void ApplyTouchEffect(Engine::CommandBuffer& cmd);

    TerrainDetailObj* detailObject;
    SRPTerrainData* terrainData;
    Engine::Ref<Engine::Material> material;
    Engine::Ref<Engine::Mesh> mesh;
    Engine::Ref<Engine::Mesh> meshLod1;
    Engine::Ref<Engine::Mesh> meshLod2;
    Engine::PropertySheet propertyBlock;
    bool isDirty = true;
    Engine::Vector3 boundsExtents{0.0f};
    std::vector<Engine::Matrix4x4> objToWorldMatrixs;
    DetailTiles tiles;
    bool beginCollect = false;
    int32_t tileCount = 0;

private:
    std::vector<ITerrainEffect*> effectList;  ///< Reused by every application of the touch effects.
};

}  // namespace SrpEngine::Terrain
