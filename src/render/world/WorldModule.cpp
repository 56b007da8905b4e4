/*
 * Connects the world renderer to the type registry, the render pipeline and the engine's module
 * table. RegisterWorldTypes adds the data and component types, fills two entries of the pipeline's
 * step providers and appends module rows that hold a name, a start function and an end function.
 * The pipeline then reaches terrain, instances and clusters through WorldDrawing, which finds the
 * service concerned on each call and forwards to it. A step whose service does not exist draws
 * nothing.
 */
#include "render/world/WorldModule.h"

#include "core/engine/SRPEngine.h"
#include "engine/base/Service.h"
#include "engine/object/TypeRegistry.h"
#include "render/core/pipeline/PipelineSteps.h"
#include "render/world/cluster/ClusterData.h"
#include "render/world/cluster/Clusters.h"
#include "render/world/cluster/GPUInstances.h"
#include "render/world/cluster/SRPCluster.h"
#include "render/world/culling/Actors.h"
#include "render/world/culling/BoundsCullings.h"
#include "render/world/culling/Cullings.h"
#include "render/world/detail/TerrainDetailCullings.h"
#include "render/world/detail/TerrainDetailLayer.h"
#include "render/world/scene/DynLOD.h"
#include "render/world/scene/LODs.h"
#include "render/world/scene/PVSData.h"
#include "render/world/scene/PVSEditorView.h"
#include "render/world/scene/SRPScene.h"
#include "render/world/scene/SRPSceneData.h"
#include "render/world/scene/SRPSceneLOD.h"
#include "render/world/scene/SRPSceneOcclusionCulling.h"
#include "render/world/terrain/SRPTerrain.h"
#include "render/world/terrain/SRPTerrainData.h"
#include "render/world/terrain/TerrainDebug.h"
#include "render/world/terrain/Terrains.h"

namespace SrpEngine {

namespace {

/// The world's draws inside the main opaque stage, a service.
class WorldDrawing final : public IWorldDrawing {
public:
    void PreDrawTerrain(PipelineContext& context) override {
        // Looked up on every call and not kept, so a service made later is picked up and one that
        // has gone is not used through an old pointer. The other methods follow the same pattern.
        if (Terrain::Terrains* terrains = Engine::ExistingService<Terrain::Terrains>()) {
            terrains->PreDraw(context);
        }
    }
    void DrawInstances(PipelineContext& context) override {
        // Each step depends on its own service alone, so instances can be drawn with no terrain or
        // clusters present.
        if (Modules::GPUInstances* instances = Engine::ExistingService<Modules::GPUInstances>()) {
            instances->Draw(context);
        }
    }
    void DrawClusters(PipelineContext& context) override {
        if (Cluster::Clusters* clusters = Engine::ExistingService<Cluster::Clusters>()) {
            clusters->DrawOpaque(context);
        }
    }
    void DrawTerrain(PipelineContext& context) override {
        // A separate lookup from the one in PreDrawTerrain: this step does not rely on the
        // pre-draw having found terrain.
        if (Terrain::Terrains* terrains = Engine::ExistingService<Terrain::Terrains>()) {
            terrains->Draw(context);
        }
    }
    void DrawShadowCasters(PipelineContext& context, const Engine::Matrix4x4& viewProjection) override {
        // Terrain is the only caster drawn from here; instances and clusters get no call. The
        // matrix is passed on as given, so the caller decides which view the casters are drawn
        // for.
        if (Terrain::Terrains* terrains = Engine::ExistingService<Terrain::Terrains>()) {
            terrains->DrawShadowCasters(context, viewProjection);
        }
    }
};

}  // namespace

// Adds types first, then the providers, then the module rows. The calls that start or end a
// subsystem sit inside lambdas, so running this function does not start one.
void RegisterWorldTypes(Engine::TypeRegistry& types) {
    // Nested records such as PatchBakeInfo and LODItem have entries of their own, placed just
    // ahead of the class that holds them.
    types.Add<Terrain::TerrainHeightmap, Terrain::TerrainSplatItem, Terrain::TerrainSplats, Terrain::TerrainLayer,
              Terrain::TerrainLayerObjectProxy, Terrain::TerrainDetailObj, Terrain::TerrainDetailLayer,
              Terrain::TerrainDetailCullings, Terrain::SRPTerrainData::PatchBakeInfo, Terrain::SRPTerrainData,
              Terrain::SRPTerrain, Terrain::TerrainDebugDraw, Modules::SRPActor::LODItem, Modules::SRPActor>();
    types.Add<Modules::SrpTransformPath, Modules::SrpTransformGroup, Modules::SRPSceneData, LOD::TransformPath,
              DynLOD::ChildIndex, PVS::PVSCell, PVS::PVSInfo, PVS::PVSData, PVS::SRPSceneOcclusionCulling>();
    types.Add<LOD::SceneLODInfo, LOD::SceneMeshInfo, LOD::LightMapInfo, LOD::SceneLightMapInfo, LOD::LightMapTexture,
              LOD::MaterialInfo, LOD::SceneLODsData, LOD::SRPSceneLOD, LOD::SceneLodCulling::CullingBounds,
              DynLOD::AvatarSceneInfo, DynLOD::DynLODAnimatorSceneData, DynLOD::DynLODEffectSceneData,
              DynLOD::DynLODAnimatorSRPScene, DynLOD::DynLODEffectSRPScene, Modules::SRPScene::InstancingDrawItem,
              Modules::SRPScene, PVS::PVSEditorViewSetting>();
    types.Add<Cluster::ClusterPerClusterDataCS, Cluster::ClusterPerObjectDataCS, Cluster::ClusterPerObjectDataVS,
              Cluster::ClusterBatchItemData, Cluster::ClusterTextureAtlas, Cluster::ClusterData, Cluster::SRPCluster>();

    PipelineStepProviders& providers = Engine::Service<PipelineStepProviders>();
    // A function and not a pointer, so Cullings::Instance() runs when a caller asks for it and not
    // during registration.
    providers.cullings = [] { return &Culling::Cullings::Instance(); };
    // Kept as a raw pointer, so it is usable only as long as the WorldDrawing service lives. The
    // object has no state of its own; what it draws is looked up at each call.
    providers.worldDrawing = &Engine::Service<WorldDrawing>();
    // The lambdas capture nothing and fetch their service when run, so a row stays valid however
    // long the table keeps it.
    SRPEngine::AddModule({"BoundsCullings", [] { Modules::BoundsCullings::Instance().Initialize(); },
                          [] { Engine::Service<Modules::BoundsCullings>().Dispose(); }});
    SRPEngine::AddModule({"SceneObjBoundsCullings", [] { Modules::SceneObjBoundsCullings::Instance().Initialize(); },
                          [] { Engine::Service<Modules::SceneObjBoundsCullings>().Dispose(); }});
    SRPEngine::AddModule({"GPUInstances", [] { Modules::GPUInstances::Instance().Initialize(); },
                          [] { Engine::Service<Modules::GPUInstances>().Dispose(); }});
    SRPEngine::AddModule(
        {"LODs", [] { LOD::LODs::Instance().Initialize(); }, [] { Engine::Service<LOD::LODs>().Dispose(); }});
    SRPEngine::AddModule({"Actors", [] { Modules::Actors::Instance().Initialize(); },
                          [] { Engine::Service<Modules::Actors>().Dispose(); }});
    SRPEngine::AddModule({"Terrains", [] { Terrain::Terrains::Instance().Initialize(); },
                          [] { Engine::Service<Terrain::Terrains>().Dispose(); }});
    SRPEngine::AddModule({"Clusters", [] { Cluster::Clusters::Instance().Initialize(); },
                          [] { Engine::Service<Cluster::Clusters>().Dispose(); }});
}

}  // namespace SrpEngine
