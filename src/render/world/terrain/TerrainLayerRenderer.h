#pragma once

#include <array>
#include <unordered_map>
#include <vector>

#include "engine/graphics/GraphicsBuffer.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Projector.h"
#include "engine/graphics/PropertySheet.h"
#include "render/world/terrain/TerrainCore.h"

namespace Engine {
class CommandBuffer;
}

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

/// Whether the box [low, high] reaches into the tile of the cascade of `viewProjection` (an orthographic light view)
/// across the light. Depth is not tested: a caster nearer the light than the tile's near plane still shades what is
/// in it.
bool ReachesShadowTile(const Engine::Matrix4x4& viewProjection, const Engine::Vector3& low,
                       const Engine::Vector3& high);

/// The patches that may throw a shadow into the cascade of `viewProjection`, as the smallest rectangle of a grid of
/// `columns` x `rows` patches of `side` that holds them all, each patch a box over the terrain's whole height range.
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
    /// The patches that reach the cascade with the material's "ShadowCaster" pass, over `heightmap`. The casters are
    /// not culled by the camera: a hill outside the view still shades what is in it. Each patch is a box over its
    /// own ground range and casts with the mesh LOD that the camera's view gives it, stitched like the view; a grid
    /// without ranges, or too large for the constant blocks, casts the rectangle of `ShadowCasterRect` with the
    /// finest mesh.
    void DrawPatchShadows(PipelineContext& context, const Engine::Ref<Engine::Texture>& heightmap,
                          const Engine::Matrix4x4& viewProjection);
    void ReleaseShadowBuffers();

    /// Each patch's range of ground heights above the terrain's origin, as the renderer culls with it; filled at
    /// each rebuild.
    std::vector<Engine::Vector2> patchGroundRanges;

private:
    /// Fills the caster ids of each mesh LOD and the LOD level of each caster; false when none reaches the cascade.
    bool GatherShadowCasters(PipelineContext& context, const Engine::Matrix4x4& viewProjection,
                             const Engine::Vector3& terrainPos);
    void DrawShadowRect(Engine::CommandBuffer& cmd, int pass, const Engine::Matrix4x4& viewProjection,
                        const Engine::Vector3& terrainPos);

    std::vector<glm::uvec4> shadowPatchIds;   ///< A block of ids for each mesh LOD, four to a vector.
    std::vector<glm::ivec4> shadowLodLevels;  ///< The LOD level of each patch, four to a vector.
    std::vector<uint32_t> shadowCounts;       ///< Casters of each mesh LOD.
    std::vector<Engine::Ref<Engine::GraphicsBuffer>> shadowIdBuffers;
    Engine::Ref<Engine::GraphicsBuffer> shadowLevelBuffer;
};

}  // namespace SrpEngine::Terrain
