#pragma once

#include <array>
#include <unordered_map>
#include <vector>

#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Projector.h"
#include "engine/graphics/PropertySheet.h"
#include "render/world/terrain/TerrainCore.h"

namespace SrpEngine::Terrain {

class SRPTerrainData;
class TerrainLayer;

/// The flat patch meshes that every patch renderer shares, by side and resolution; a service.
class TerrainMeshUtility {
public:
    /// A grid of resolution x resolution quads over size x size units, height 0. Each edge vertex carries its
    /// 1-based place along the edge in the colour channel of that edge (r far row, g near row, b left column,
    /// a right column) for the shader's stitching of seams. With `isCache` the mesh is shared and kept for the
    /// run; without, a new mesh is made and the cached one forgotten.
    static Engine::Ref<Engine::Mesh> GetPatchMesh(int size, int resolution, bool isCache);
    /// The same mesh, still readable and not pooled.
    static Engine::Ref<Engine::Mesh> BuildPatchMesh(int size, int resolution);

    std::unordered_map<int64_t, Engine::Ref<Engine::Mesh>> meshsPool;
};

/// A rectangle of the patch grid: its first column and row, and how many columns and rows it spans.
struct PatchRect {
    int column = 0;
    int row = 0;
    int columns = 0;
    int rows = 0;

    int Count() const { return columns * rows; }
    bool operator==(const PatchRect&) const = default;
};

/// The patches that may throw a shadow into the cascade of `viewProjection` (an orthographic light view), as the
/// smallest rectangle of a grid of `columns` x `rows` patches of `side` that holds them all. Each patch is a box over
/// the terrain's whole height range, kept when it reaches into the cascade's tile across the light. Depth is not
/// tested: a caster nearer the light than the tile's near plane still shades what is in it.
PatchRect ShadowCasterRect(const Engine::Matrix4x4& viewProjection, const Engine::Vector3& terrainPos,
                           const Engine::Vector3& terrainSize, float side, int columns, int rows);

/// The base of the layer renderers: the layer material and its values, lightmap and reflection probes, the
/// collider and the patch LOD table.
class TerrainLayerRenderer : public ITerrainDrawPass {
public:
    TerrainLayerRenderer(TerrainLayer& layer, SRPTerrainData& data);
    ~TerrainLayerRenderer() override;

    void SetDirty() override {
        isDirty = true;
        colliderCurrent = false;
    }
    virtual void AsyncCompute(PipelineContext& /*context*/) {}
    void PreDraw(PipelineContext& /*context*/) override {}
    void Draw(PipelineContext& /*context*/) override {}
    /// While dirty: the layer object gets a height field that follows the heightmap in place of a mesh collider.
    virtual void TryUpdateTerrainCollider(const Engine::Ref<Engine::Mesh>& mesh);
    virtual void UpdateLightmapMaterialProperty(Engine::MeshRenderer* meshRenderer);
    virtual void UpdateReflectionProbesMaterialProperty(PipelineContext& context, Engine::MeshRenderer* meshRenderer);
    void Release(PipelineContext& /*context*/) override {}
    /// Inside a shadow cascade of `viewProjection`: the layer into the shadow map.
    virtual void DrawShadowCaster(PipelineContext& /*context*/, const Engine::Matrix4x4& /*viewProjection*/) {}
    /// Destroys the material unless it is the asset's override.
    void Dispose() override;
    void Prepare(PipelineContext& /*context*/) override {}

    /// The asset's override material, else one made from the patch shader.
    void TryCreateMaterial(PipelineContext& context);
    void UpdateMaterialProperty(PipelineContext& context, Engine::MeshRenderer* meshRenderer, bool isSampleLightProbe,
                                bool usePreZPass);
    /// Slots 0 and 1; any other slot writes nothing.
    void UpdateReflectionProbeMaterialProperty(const Engine::ReflectionProbe& probe, int slot, float weight);
    /// Builds the patch LOD table and its meshes from the settings; invalid rows fall back to one mesh.
    void UpdateMeshLod(PipelineContext& context);

    SRPTerrainData& terrainData;
    TerrainLayer& terrainLayer;
    bool isDirty = true;
    bool isOverrideMaterial = false;
    Engine::Ref<Engine::Material> material;
    Engine::PropertySheet propertyBlock;
    std::vector<Engine::Ref<Engine::Mesh>> patchLodMeshs;
    int meshLodCount = 1;
    std::array<Engine::Vector4, TerrainCore::MaxPatchMeshLodCount> meshLodSettings{};

protected:
    bool colliderCurrent = false;  ///< The collider was built since the renderer last became dirty.

    /// The layer object's mesh collider goes and a height field comes; shared by the patch renderers.
    void UpdateHeightFieldCollider();
    /// The patches of `ShadowCasterRect` with the finest mesh and the material's "ShadowCaster" pass, over
    /// `heightmap`. The casters are not culled by the camera: a hill outside the view still shades what is in it.
    void DrawPatchShadows(PipelineContext& context, const Engine::Ref<Engine::Texture>& heightmap,
                          const Engine::Matrix4x4& viewProjection);
};

}  // namespace SrpEngine::Terrain
