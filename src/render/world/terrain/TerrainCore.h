#pragma once

#include <cstdint>

namespace SrpEngine {
class PipelineContext;
}

namespace SrpEngine::Terrain {

/// How a terrain layer is drawn.
enum class TerrainDrawDrivenType : int32_t {
    None = 0,
    CPUDriven = 1,  ///< The layer object's own mesh, drawn with the terrain shader.
    GPUDriven = 2,  ///< A grid of patches over the heightmap.
};

/// The limits and table sizes of the terrain code.
struct TerrainCore {
    static constexpr const char* TerrainEditLayerName = "TerrainEdit";
    static constexpr int MaxSplatCount = 16;  ///< Splats that reach the shader.
    static constexpr int MaxTerrainWidth = 1000;
    static constexpr int MaxTerrainLength = 1000;
    static constexpr int MaxTerrainHeight = 600;
    static constexpr int MaxPatchSize = 100;
    static constexpr int MaxPatchMeshLodCount = 6;  ///< Rows of the patch LOD table.
    static constexpr int PathCBufferLength = 1024;  ///< 4-vectors per constant-buffer block of the CPU patch path.
};

/// Something the terrain module draws: the layer renderers and the detail renderers. Each call comes for the main
/// camera and the edit-mode camera only.
class ITerrainDrawPass {
public:
    virtual ~ITerrainDrawPass() = default;
    /// Buffers, tables and colliders are rebuilt at the next prepare.
    virtual void SetDirty() = 0;
    /// At camera-render begin.
    virtual void Prepare(PipelineContext& context) = 0;
    /// At the start of the opaque stage, before the opaque pre-pass.
    virtual void PreDraw(PipelineContext& context) = 0;
    /// After the cluster meshes.
    virtual void Draw(PipelineContext& context) = 0;
    /// At camera-render end.
    virtual void Release(PipelineContext& context) = 0;
    virtual void Dispose() = 0;
};

/// A culling that runs once per camera before any detail is drawn.
class ITerrainCullingPass {
public:
    virtual ~ITerrainCullingPass() = default;
    virtual void Culling(PipelineContext& context) = 0;
};

}  // namespace SrpEngine::Terrain
