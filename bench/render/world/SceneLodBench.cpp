/*
 * Times two ways of applying levels of detail to 10,000 rocks, each against a flat hand-written
 * loop. The first pair runs the CPU LOD pass with a moving camera and compares it with computing
 * the sizes and calling the mesh setters directly. The second pair skips the size computation:
 * prepared integer codes are put into the GPU culling object and applied, against a loop that
 * decodes the same integers. Field supplies the scene for both pairs, and Codes builds the GPU
 * culling on top of it. Set-up and warm-up happen in the constructors, outside the timed loops.
 */
#include <memory>
#include <vector>

#include "assets/loaders/IAssetLoader.h"
#include "assets/loaders/Loaders.h"
#include "engine/base/Jobs.h"
#include "engine/base/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/RenderPipeline.h"
#include "engine/graphics/Shader.h"
#include "engine/object/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "render/core/RenderCoreModule.h"
#include "render/core/pipeline/Cameras.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/pipeline/WexRenderPipelineAsset.h"
#include "render/world/WorldModule.h"
#include "render/world/scene/LODs.h"
#include "render/world/scene/SRPSceneLOD.h"
#include "render/world/scene/SRPSceneOcclusionCulling.h"
#include "render/world/scene/SceneLODCullingCPU.h"
#include "render/world/scene/SceneLODCullingGPU.h"
#include "support/Goal.h"

namespace SrpEngine {
namespace {

constexpr int kSide = 100;  ///< 10,000 rocks.

/// Hands out a mesh of the asset at once for every load.
struct InstantLoader final : Modules::IAssetLoader {
    // The callback runs before the function returns, so a caller has its mesh before it sees the
    // handle. Any asset name other than rock_1 yields the second mesh, and every load returns the
    // same handle, 1.
    int32_t LoadObject(const std::string&, const std::string& asset, const std::string&, const Engine::TypeInfo&,
                       CallBack callBack) override {
        callBack(asset == "rock_1" ? one : two);
        return 1;
    }
    int32_t LoadObjectAsync(const std::string& bundle, const std::string& asset, const std::string& sub,
                            const Engine::TypeInfo& type, CallBack callBack) override {
        // Forwards to the immediate load, so nothing is ever left pending and StopLoad has nothing
        // to do.
        return LoadObject(bundle, asset, sub, type, std::move(callBack));
    }
    void ReleaseObject(const Engine::Ref<Engine::Object>&) override {}
    void StopLoad(int32_t) override {}
    Engine::Ref<Engine::Mesh> one = Engine::Create<Engine::Mesh>();
    Engine::Ref<Engine::Mesh> two = Engine::Create<Engine::Mesh>();
};

/// 10,000 rocks on a grid in front of a camera that steps back and forth, so that about a tenth change level a pass,
/// with a PVS cell current that shows them all.
struct Field {
    // Settings, pipeline asset and loader come first, then the rocks and their data, then the
    // components, and last the camera. The PVS cell is updated once the camera exists, and the
    // warm-up follows.
    Field() : runtime({.frameStep = 0.02}) {
        Engine::Service<Engine::Console>().enabled = false;
        Engine::TypeRegistry& types = Engine::Service<Engine::TypeRegistry>();
        Engine::RegisterGraphicsTypes(types);
        RegisterRenderCoreTypes(types);
        RegisterWorldTypes(types);
        asset = Engine::Create<WexRenderPipelineAsset>();
        asset->lodSetting = Engine::Create<LodSetting>();
        // Selects the CPU path, which CpuPasses measures; the GPU culling is built separately by
        // Codes.
        asset->lodSetting->useGPUDriven = false;
        asset->lodSetting->cpuCullingSetting.sync = true;
        asset->lodSetting->cpuCullingSetting.minDistance = 0.0f;
        // Far beyond the field: the farthest rock is about 128 units from the camera when it
        // stands at z = -9.
        asset->lodSetting->cpuCullingSetting.minCullDistance = 1e6f;
        Engine::Service<Engine::RenderPipelines>().SetAsset(asset);
        Modules::Loaders::Instance().SetLodLoader(loader);
        auto high = Engine::Create<Engine::Mesh>();
        // The mesh has no vertices, so its bounds are given by hand to provide a box to measure.
        high->SetBounds({Engine::Vector3(0.0f), Engine::Vector3(1.0f)});
        const auto material = Engine::Create<Engine::Material>();
        root = Engine::GameObject::Create("Models");
        sceneData = Engine::Create<Modules::SRPSceneData>();
        sceneData->CleanUp();
        lodData = Engine::Create<LOD::SceneLODsData>();
        LOD::SceneMeshInfo info;
        info.key = 1;
        info.lodCount = 2;
        // Level 0 carries no asset names and stands for the rock's own mesh; levels 1 and 2 name
        // the assets for which the loader hands out its first and second mesh.
        info.lods = {{10, 0, 1, "", "", ""}, {11, 1, 0.05f, "b", "rock_1", "s"}, {12, 2, 0.02f, "b", "rock_2", "s"}};
        lodData->meshInfos = {info};
        // Paths, keys, map entries and lightmap entries are parallel lists indexed by the rock's
        // child position under root. Index 230, for example, is column 30 of row 2 and stands at x
        // = -20, z = 12.
        for (int index = 0; index < kSide * kSide; ++index) {
            auto rock = Engine::GameObject::Create("rock", &root->GetTransform());
            rock->GetTransform().SetPosition(
                {static_cast<float>(index % kSide) - 50.0f, 0, 10.0f + static_cast<float>(index / kSide)});
            rock->AddComponent<Engine::MeshFilter>()->SetSharedMesh(high);
            rock->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(material);
            sceneData->transformGroups[0].transformPaths.push_back({{index}});
            lodData->keyList.push_back(index);
            // All rocks share the single mesh info at position 0.
            lodData->indexMap.push_back(0);
            lodData->lightMapInfos.emplace_back();
        }
        auto pvsData = Engine::Create<PVS::PVSData>();
        pvsData->originalPoint = {-1000, -1000, -1000};
        pvsData->cellSize = {2000, 2000, 2000};
        // One cell spans -1000 to 1000 on each axis. Both camera positions lie inside it, so the
        // current cell need not be updated again during the passes.
        pvsData->cells = {{{-1000, -1000, -1000}, {2000, 2000, 2000}, 0, false}};
        // One byte per rock, all set to 1, so the visibility test does not thin out the field.
        pvsData->infos = {PVS::PVSInfo(Engine::Bytes(kSide * kSide, 1))};
        auto holder = Engine::GameObject::Create("scene");
        // Kept inactive until both components have their data, so activation does not run on
        // half-filled fields.
        holder->SetActive(false);
        pvs = holder->AddComponent<PVS::SRPSceneOcclusionCulling>();
        pvs->SetData(pvsData);
        lod = holder->AddComponent<LOD::SRPSceneLOD>();
        lod->lodCullingRoot = root;
        lod->lodData = lodData;
        lod->srpSceneData = sceneData;
        holder->SetActive(true);

        auto cameraObject = Engine::GameObject::Create("camera");
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<Engine::Camera>();
        camera->fieldOfView = 90.0f;
        context.lodSetting = asset->lodSetting.Get();
        context.SetCamera(camera.Get());
        context.isMainCamera = true;
        pvs->UpdateCell();
        // Six alternating passes end with the camera at z = -9. Callers start again at pass 0,
        // which is z = 0, so the alternation carries on unbroken into the timed loop.
        for (int warm = 0; warm < 6; ++warm) {
            Step(warm);
            LOD::LODs::Instance().Execute(ProcessStep::CameraRenderBegin, context);
        }
    }

    /// The camera a little nearer or farther each pass.
    void Step(int pass) {
        // Even passes stand at z = 0 and odd ones at -9, so the camera moves on every pass.
        camera->GetTransform().SetPosition({0, 0, pass % 2 == 0 ? 0.0f : -9.0f});
        // Without this, values calculated for the earlier camera position could be used for the
        // new one.
        context.calcedFlag = CameraCalcedFlag::None;
    }

    Engine::Runtime runtime;
    // Created after the runtime, as its two meshes are engine objects. Keeping it here also lets
    // the hand-written loops use the very meshes that it hands out.
    std::shared_ptr<InstantLoader> loader = std::make_shared<InstantLoader>();
    Engine::Ref<WexRenderPipelineAsset> asset;
    Engine::Ref<Engine::GameObject> root;
    Engine::Ref<Modules::SRPSceneData> sceneData;
    Engine::Ref<LOD::SceneLODsData> lodData;
    Engine::Ref<PVS::SRPSceneOcclusionCulling> pvs;
    Engine::Ref<LOD::SRPSceneLOD> lod;
    Engine::Ref<Engine::Camera> camera;
    PipelineContext context{nullptr};
};

void CpuPasses(benchmark::State& state) {
    Field field;
    int pass = 0;
    // Taken after the scene is built and warmed up, so only the timed passes are counted.
    const uint64_t allocations = Bench::AllocationCount();
    for (auto _ : state) {
        field.Step(pass++);
        LOD::LODs::Instance().Execute(ProcessStep::CameraRenderBegin, field.context);
    }
    state.counters["allocations per pass"] =
        static_cast<double>(Bench::AllocationCount() - allocations) / static_cast<double>(std::max(pass, 1));
    // How many switched level in one more pass, to show the share that the name claims.
    const std::vector<LOD::LODRenderer>& renderers = field.lod->Culling()->GetRendererList();
    // The list is a reference to live records, so the levels must be copied before the extra pass
    // overwrites them. This is done after the allocation counter is worked out, so the copy does
    // not show up in it.
    std::vector<int32_t> before;
    for (const LOD::LODRenderer& renderer : renderers) {
        before.push_back(renderer.GetLodLevel());
    }
    field.Step(pass++);
    LOD::LODs::Instance().Execute(ProcessStep::CameraRenderBegin, field.context);
    int changed = 0;
    for (size_t index = 0; index < renderers.size(); ++index) {
        changed += renderers[index].GetLodLevel() != before[index] ? 1 : 0;
    }
    state.counters["level changes per pass"] = changed;
}

/// The same sizes computed on the worker threads from the same boxes, and the same setters called on a change.
void HandWrittenLoop(benchmark::State& state) {
    // The renderer list of the LOD component supplies the filters and renderers; from here on the
    // loop works on its own arrays and does not run the LOD pass.
    Field field;
    const std::vector<LOD::LODRenderer>& renderers = field.lod->Culling()->GetRendererList();
    std::vector<LOD::SceneLodCulling::CullingBounds> bounds;
    std::vector<Engine::MeshFilter*> filters;
    std::vector<Engine::MeshRenderer*> meshRenderers;
    for (const LOD::LODRenderer& renderer : renderers) {
        const Engine::Bounds box = renderer.renderer->WorldBounds();
        bounds.push_back({box.center, box.extents});
        // Plain pointers spare the timed loop the reference lookups; the field keeps the
        // components alive.
        filters.push_back(renderer.filter.Get());
        meshRenderers.push_back(renderer.renderer.Get());
    }
    std::vector<float> sizes(bounds.size());
    // Starting at -1, which differs from levels 0 to 2, makes the first visit to a rock set its
    // mesh. Later visits call the setter only when the level changes.
    std::vector<int32_t> levels(bounds.size(), -1);
    std::vector<char> shown(bounds.size(), 0);
    const LOD::SceneMeshInfo& info = field.lodData->meshInfos[0];
    // Indexed directly by level, so it must hold one mesh for each level of the info. The first
    // renderer's original mesh serves for all, as every rock was given the same one.
    const Engine::Ref<Engine::Mesh> meshes[] = {renderers[0].originalMesh, field.loader->one, field.loader->two};
    int pass = 0;
    LOD::SceneLODCullingCPU::ScreenSizeParams params;
    for (auto _ : state) {
        field.Step(pass++);
        params.cameraVPMatrix = Cameras::GetCpuVpMatrix(field.context);
        params.planes = Cameras::GetFrustumPlanes(field.context);
        params.cameraPos = field.camera->GetTransform().Position();
        params.fov = field.camera->fieldOfView;
        // Each index is written by one chunk only, so the workers need no locking. All sizes must
        // be finished when this returns, as the loop below reads them on the calling thread.
        Engine::Jobs::ParallelFor(bounds.size(), 32, [&](size_t begin, size_t end) {
            for (size_t index = begin; index < end; ++index) {
                sizes[index] = LOD::SceneLODCullingCPU::ScreenSize(bounds[index], params);
            }
        });
        for (size_t index = 0; index < bounds.size(); ++index) {
            // A hidden rock or a negative size is skipped with its stored level and mesh left
            // alone, so a rock that comes back at the same level needs no setter.
            if (!PVS::SRPSceneOcclusionCulling::IsOcclusionVisible(static_cast<int32_t>(index)) || sizes[index] < 0) {
                continue;
            }
            if (!shown[index]) {
                shown[index] = 1;
                meshRenderers[index]->SetForceRenderingOff(false);
            }
            const int32_t level = info.CalculateLodLevel(sizes[index]);
            if (level != levels[index]) {
                levels[index] = level;
                filters[index]->SetSharedMesh(meshes[level]);
            }
        }
    }
}

const Bench::Goal kCpuLod(
    "CPU scene LOD of 10,000 objects in sync mode, about a tenth changing level a pass, against "
    "a hand-written loop of the same sizes and setters",
    CpuPasses, HandWrittenLoop, 1.5);
const Bench::CounterGoal kNoAllocation("A CPU scene LOD pass allocates nothing", CpuPasses, "allocations per pass",
                                       0.0);

}  // namespace
}  // namespace SrpEngine

namespace SrpEngine {
namespace {

/// The GPU culling's codes for the same 10,000 rocks, a tenth of them changing mesh and visibility each pass.
struct Codes {
    // The field is declared before the culling, so its root, data and mesh pool exist when the
    // culling is built and outlive it.
    Codes() : culling(field.root, field.sceneData, field.lodData, field.lod->MeshPool()) {
        std::vector<LOD::SceneLodCulling::CullingBounds> bounds;
        // Fills the renderer list as well as the boxes. Only the number of boxes is used here, to
        // make one code per renderer.
        culling.GatherRendererInfos(culling.GetRenderers(), bounds);
        for (int set = 0; set < 2; ++set) {
            std::vector<int32_t>& codes = sets[static_cast<size_t>(set)];
            for (size_t index = 0; index < bounds.size(); ++index) {
                const bool moving = index % 10 == 0;
                // Every tenth index gets 1000 in the second set; everything else is 1011 in both.
                // Index 20 thus alternates between 1011 and 1000, while index 21 keeps the same
                // code.
                codes.push_back(moving && set == 1 ? 1000 : 1011);
            }
        }
        // Set 0 is applied twice before timing, so the measured passes start from renderers that
        // have already been through it.
        culling.VisibleObjectDataList() = sets[0];
        culling.UpdateRenderers(0);
        culling.UpdateRenderers(0);
    }

    Field field;
    LOD::SceneLODCullingGPU culling;
    std::array<std::vector<int32_t>, 2> sets;
};

void ApplyCodes(benchmark::State& state) {
    Codes codes;
    int pass = 0;
    for (auto _ : state) {
        // Copying the 10,000 codes into the culling's own list is part of the timed work; the loop
        // it is compared with reads its set by reference.
        codes.culling.VisibleObjectDataList() = codes.sets[static_cast<size_t>(pass++ % 2)];
        codes.culling.UpdateRenderers(0);
    }
}

/// The same codes decoded in a flat loop, every code every pass as the culling must (a level whose mesh was not
/// pooled may be there now), each setter called when the renderer differs from what the code asks.
void DecodeLoop(benchmark::State& state) {
    Codes codes;
    std::vector<LOD::LODRenderer>& renderers = codes.culling.GetRenderers();
    // Stands for level 1, the only replacement level that the codes in use ask for.
    const Engine::Ref<Engine::Mesh> pooled = codes.field.loader->one;
    int pass = 0;
    for (auto _ : state) {
        const std::vector<int32_t>& current = codes.sets[static_cast<size_t>(pass++ % 2)];
        for (size_t index = 0; index < renderers.size(); ++index) {
            const int32_t code = current[index];
            LOD::LODRenderer& record = renderers[index];
            Engine::MeshRenderer* renderer = record.renderer.Get();
            Engine::MeshFilter* filter = record.filter.Get();
            if (!renderer || !filter) {
                continue;
            }
            // The code is read by decimal digits: ones for visible, tens for the level, thousands
            // for shadow. So 1011 is visible at level 1 with shadow, and 1000 is not visible,
            // level 0, with shadow.
            const bool visible = code % 10 == 1;
            const bool shadow = code / 1000 % 10 == 1;
            // The wanted off flag is the opposite of visible, so an off flag equal to visible
            // means that it differs. A code that is not visible but has shadow, such as 1000,
            // leaves the flag as it is.
            if ((visible || !shadow) && renderer->ForceRenderingOff() == visible) {
                renderer->SetForceRenderingOff(!visible);
            }
            const uint32_t mask = renderer->RenderingLayerMask();
            // The bit of value 4 is set for shadow or for not visible, and cleared only for a
            // visible renderer without shadow. The other bits of the mask are kept.
            const uint32_t wanted = (shadow || !visible ? mask | 4u : mask & ~4u);
            if (wanted != mask) {
                renderer->SetRenderingLayerMask(wanted);
            }
            const Engine::Ref<Engine::Mesh>& mesh = code / 10 % 10 == 1 ? pooled : record.originalMesh;
            // A renderer that is not visible keeps whatever mesh it has, so code 1000 does not
            // bring back the original mesh.
            if (visible && filter->SharedMesh() != mesh) {
                filter->SetSharedMesh(mesh);
            }
        }
    }
}

const Bench::Goal kApply(
    "Applying 10,000 GPU LOD codes with no budget against a flat loop decoding them into the same "
    "setters",
    ApplyCodes, DecodeLoop, 1.3);

}  // namespace
}  // namespace SrpEngine
