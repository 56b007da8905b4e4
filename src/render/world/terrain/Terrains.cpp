/*
 * Holds the registered terrains, draw passes and culling passes and runs the passes through a
 * camera's rendering. Execute prepares the draw passes when the camera begins and releases them
 * when it ends; PreDraw, Draw and DrawShadowCasters are called separately, and cameras that are
 * neither main nor edit-mode are skipped. Passes may leave the lists while one of them runs, so
 * the loops go over a copy and look a pass up in the live list before calling it. That copy, walk,
 * is shared by these methods, so a draw pass must not call back into them.
 */
#include "render/world/terrain/Terrains.h"

#include <algorithm>

#include "engine/base/Service.h"
#include "render/core/pipeline/Executers.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/pipeline/Profilings.h"
#include "render/core/pipeline/TerrainSetting.h"
#include "render/core/targets/RenderPipelineUtil.h"
#include "render/world/detail/TerrainDetailRenderer.h"
#include "render/world/terrain/SRPTerrain.h"
#include "render/world/terrain/TerrainLayerRenderer.h"

namespace SrpEngine::Terrain {

namespace {

// Ignores null and items already listed, so registering twice does not make a pass run twice per
// camera.
template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
    if (item && std::ranges::find(list, item) == list.end()) {
        list.push_back(item);
    }
}

}  // namespace

Terrains& Terrains::Instance() {
    // Looks for an existing service first, so Initialize runs just for the call that creates it.
    // An instance that was disposed is returned as it is, without being registered again.
    if (Terrains* existing = Engine::ExistingService<Terrains>()) {
        return *existing;
    }
    Terrains& instance = Engine::Service<Terrains>();
    instance.Initialize();
    return instance;
}

Terrains::~Terrains() {
    Dispose();
}

void Terrains::Initialize() {
    if (isInitialized) {
        return;
    }
    isInitialized = true;
    Executers::Instance().AddExecuter(this, true);
    RendererProfilerMgr::Instance().Register(this);
}

void Terrains::Dispose() {
    if (!isInitialized) {
        return;
    }
    // Cleared first, so that a nested call, or the destructor after an explicit Dispose, returns
    // at once.
    isInitialized = false;
    // Disposing a terrain's asset deletes its renderers, which leave the pass lists as they go.
    const std::vector<SRPTerrain*> disposing = terrains;
    for (SRPTerrain* terrain : disposing) {
        terrain->Dispose();
    }
    terrains.clear();
    // Asks for an existing service, because Instance() could create a new one during shutdown
    // merely to unregister from it.
    if (Executers* executers = Engine::ExistingService<Executers>()) {
        executers->RemoveExectuter(this);
    }
    if (RendererProfilerMgr* profiler = Engine::ExistingService<RendererProfilerMgr>()) {
        profiler->UnRegister(this);
    }
}

void Terrains::AddTerrain(SRPTerrain* terrain) {
    AddOnce(terrains, terrain);
}

void Terrains::RemoveTerrain(SRPTerrain* terrain) {
    std::erase(terrains, terrain);
}

void Terrains::AddDrawPass(ITerrainDrawPass* pass) {
    AddOnce(drawPasses, pass);
}

// The lists hold plain pointers and own nothing, so a pass has to be removed before it is deleted.
// Removing one that is not listed has no effect.
void Terrains::RemoveDrawPass(ITerrainDrawPass* pass) {
    std::erase(drawPasses, pass);
}

void Terrains::AddCullingPass(ITerrainCullingPass* pass) {
    AddOnce(cullingPasses, pass);
}

void Terrains::RemoveCullingPass(ITerrainCullingPass* pass) {
    std::erase(cullingPasses, pass);
}

bool Terrains::Draws(const PipelineContext& context) {
    return context.isMainCamera || context.isEditModeCamera;
}

void Terrains::Execute(ProcessStep step, PipelineContext& context) {
    if (!Draws(context)) {
        return;
    }
    if (step == ProcessStep::CameraRenderBegin) {
        // The flag is read and cleared once per camera start, before the passes run, so they all
        // act on the same answer.
        const bool settingsChanged = context.terrainSetting && context.terrainSetting->isDirty;
        if (context.terrainSetting) {
            context.terrainSetting->isDirty = false;
        }
        walk = drawPasses;
        // A separate loop, so that all passes are marked dirty before the first one prepares.
        for (ITerrainDrawPass* pass : walk) {
            if (settingsChanged) {
                pass->SetDirty();
            }
        }
        for (ITerrainDrawPass* pass : walk) {
            if (std::ranges::find(drawPasses, pass) != drawPasses.end()) {
                pass->Prepare(context);
            }
        }
    } else if (step == ProcessStep::CamerRenderEnd) {
        walk = drawPasses;
        for (ITerrainDrawPass* pass : walk) {
            if (std::ranges::find(drawPasses, pass) != drawPasses.end()) {
                pass->Release(context);
            }
        }
    }
}

void Terrains::PreDraw(PipelineContext& context) {
    if (!Draws(context)) {
        return;
    }
    walk = drawPasses;
    for (ITerrainDrawPass* pass : walk) {
        if (std::ranges::find(drawPasses, pass) != drawPasses.end()) {
            pass->PreDraw(context);
        }
    }
}

void Terrains::Draw(PipelineContext& context) {
    if (!Draws(context)) {
        return;
    }
    {
        ProfilingScope sample("TerrainCulling", ProfilingLevel::Level3);
        // Culling comes before any drawing, and walk is copied after it, so draw passes added or
        // removed while culling are taken into account.
        cullingWalk = cullingPasses;
        for (ITerrainCullingPass* pass : cullingWalk) {
            if (std::ranges::find(cullingPasses, pass) != cullingPasses.end()) {
                pass->Culling(context);
            }
        }
    }
    walk = drawPasses;
    {
        ProfilingScope sample("TerrainDetailRenderer", ProfilingLevel::Level3);
        for (ITerrainDrawPass* pass : walk) {
            // Everything that is not a layer renderer draws in this first group, and the layers
            // follow in the second. Each keeps its registration order within its group.
            if (!dynamic_cast<TerrainLayerRenderer*>(pass) && std::ranges::find(drawPasses, pass) != drawPasses.end()) {
                pass->Draw(context);
            }
        }
    }
    {
        ProfilingScope sample("TerrainLayerRenderer", ProfilingLevel::Level3);
        for (ITerrainDrawPass* pass : walk) {
            if (dynamic_cast<TerrainLayerRenderer*>(pass) && std::ranges::find(drawPasses, pass) != drawPasses.end()) {
                pass->Draw(context);
            }
        }
    }
    if (beginCollect) {
        // The detail renderers add their counts per cell; the layers report none.
        totalScreenTriangles.assign(static_cast<size_t>(tileCount) * static_cast<size_t>(tileCount), 0);
        for (ITerrainDrawPass* pass : walk) {
            const auto* detail = dynamic_cast<const TerrainDetailRenderer*>(pass);
            const std::vector<int32_t>* cells = detail ? detail->GetScreenTriangles() : nullptr;
            if (!cells) {
                continue;
            }
            // Stops at the shorter of the two lists, so a renderer whose grid has another size
            // cannot write past the totals.
            for (size_t cell = 0; cell < std::min(cells->size(), totalScreenTriangles.size()); ++cell) {
                totalScreenTriangles[cell] += (*cells)[cell];
            }
        }
        // A request is served by one Draw; collecting again takes another BeginGatherTriangles.
        beginCollect = false;
        isCollectFinished = true;
    }
    const bool preZ = context.terrainSetting &&
                      (context.terrainSetting->patch.usePreZPass || context.terrainSetting->detail.usePreZPass);
    // Done after both groups have drawn, and skipped when neither patches nor details use a pre-Z
    // pass.
    if (preZ) {
        RenderPipelineUtil::SetKeyword(context, "OffAlphaTest(Off)", ShaderProperties::Get().OffAlphaTest, false);
    }
}

void Terrains::DrawShadowCasters(PipelineContext& context, const Engine::Matrix4x4& viewProjection) {
    if (!Draws(context)) {
        return;
    }
    walk = drawPasses;
    for (ITerrainDrawPass* pass : walk) {
        // Only layer renderers are asked for shadow casters; other draw passes are passed over.
        auto* layer = dynamic_cast<TerrainLayerRenderer*>(pass);
        if (layer && std::ranges::find(drawPasses, pass) != drawPasses.end()) {
            layer->DrawShadowCaster(context, viewProjection);
        }
    }
}

// Starts a count that the next Draw for an accepted camera adds up and marks as finished. A
// negative count is taken as 0, which gives an empty grid. Detail renderers registered after this
// call are not told to collect for this request.
void Terrains::BeginGatherTriangles(int32_t count) {
    tileCount = std::max(count, 0);
    beginCollect = true;
    isCollectFinished = false;
    for (ITerrainDrawPass* pass : drawPasses) {
        if (auto* detail = dynamic_cast<TerrainDetailRenderer*>(pass)) {
            detail->BeginCollect(tileCount);
        }
    }
}

}  // namespace SrpEngine::Terrain
