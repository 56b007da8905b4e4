#pragma once

#include <vector>

#include "engine/base/Math.h"
#include "render/core/pipeline/PipelineTypes.h"
#include "render/core/pipeline/RendererProfilerMgr.h"
#include "render/world/terrain/TerrainCore.h"

namespace SrpEngine::Terrain {

class SRPTerrain;

/// The terrain's entry into the frame, a service. It keeps the enabled terrain components, the draw passes (layer
/// and detail renderers) and the culling passes (detail cullings). At camera-render begin it marks the passes dirty
/// when the terrain settings changed and lets each prepare; the draw pass calls PreDraw at the start of the opaque
/// stage and Draw after the clusters; at camera-render end each pass releases. Only the main camera and the
/// edit-mode camera reach any pass. Passes are visited in the order they were added.
class Terrains final : public IExecute, public Analyze::IRenderer {
public:
    /// Made and initialised on first use; after a shut-down only the engine host initialises it again, in its turn.
    static Terrains& Instance();

    Terrains() = default;
    Terrains(const Terrains&) = delete;
    Terrains& operator=(const Terrains&) = delete;
    ~Terrains();

    /// Joins the step registry (also in edit mode) and the renderer profiler, once.
    void Initialize();
    /// Disposes the terrains' assets and leaves the registries; the pass sets stay.
    void Dispose();
    bool IsInitialized() const { return isInitialized; }

    void AddTerrain(SRPTerrain* terrain);
    void RemoveTerrain(SRPTerrain* terrain);
    void AddDrawPass(ITerrainDrawPass* pass);
    void RemoveDrawPass(ITerrainDrawPass* pass);
    void AddCullingPass(ITerrainCullingPass* pass);
    void RemoveCullingPass(ITerrainCullingPass* pass);

    void Execute(ProcessStep step, PipelineContext& context) override;
    void PreDraw(PipelineContext& context);
    /// Culling passes, then detail renderers, then layer renderers.
    void Draw(PipelineContext& context);
    /// Inside a shadow cascade: every layer renderer casts.
    void DrawShadowCasters(PipelineContext& context, const Engine::Matrix4x4& viewProjection);

    void BeginGatherTriangles(int32_t tileCount) override;
    bool IsGatherCompleted() override { return isCollectFinished; }
    std::vector<int32_t> GetTriangles() override { return totalScreenTriangles; }

    const std::vector<SRPTerrain*>& TerrainList() const { return terrains; }
    const std::vector<ITerrainDrawPass*>& DrawPasses() const { return drawPasses; }
    const std::vector<ITerrainCullingPass*>& CullingPasses() const { return cullingPasses; }

private:
    static bool Draws(const PipelineContext& context);

    bool isInitialized = false;
    std::vector<SRPTerrain*> terrains;
    std::vector<ITerrainDrawPass*> drawPasses;
    std::vector<ITerrainCullingPass*> cullingPasses;
    std::vector<ITerrainDrawPass*> walk;  ///< A copy for the walk: passes may come and go while they are called.
    std::vector<ITerrainCullingPass*> cullingWalk;
    bool beginCollect = false;
    bool isCollectFinished = false;
    int32_t tileCount = 0;
    std::vector<int32_t> totalScreenTriangles;
};

}  // namespace SrpEngine::Terrain
