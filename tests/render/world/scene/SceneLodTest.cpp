#include <string>
#include <vector>

#include "../FakeLoader.h"
#include "../culling/CullingHarness.h"
#include "assets/loaders/Loaders.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/RenderPipeline.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture2D.h"
#include "engine/object/ObjectStore.h"
#include "engine/scene/Runtime.h"
#include "render/core/pipeline/WexRenderPipelineAsset.h"
#include "render/world/WorldModule.h"
#include "render/world/scene/LODs.h"
#include "render/world/scene/SRPSceneLOD.h"
#include "render/world/scene/SRPSceneOcclusionCulling.h"
#include "render/world/scene/SceneLODCullingCPU.h"

namespace Testing {
namespace {

using Engine::Ref;
using Engine::Vector3;
using SrpEngine::LOD::LODRenderer;
using SrpEngine::LOD::LODs;
using SrpEngine::LOD::SceneLODCullingCPU;
using SrpEngine::LOD::SceneLodMeshPool;
using SrpEngine::LOD::SceneLODsData;
using SrpEngine::LOD::SceneMeshInfo;
using SrpEngine::LOD::SRPSceneLOD;
using SrpEngine::Modules::SRPSceneData;

SceneMeshInfo TwoLevels(int32_t key) {
    SceneMeshInfo info;
    info.key = key;
    info.lodCount = 2;
    info.cullScreenSize = 0.02f;
    info.lods = {{key * 10, 0, 1.0f, "", "", ""},
                 {key * 10 + 1, 1, 0.5f, "props", "rock_1", "mesh"},
                 {key * 10 + 2, 2, 0.2f, "props", "rock_2", "mesh"}};
    return info;
}

TEST(SceneMeshInfoTest, TheLevelIsTheFirstWhoseNextScreenSizeIsReached) {
    const SceneMeshInfo info = TwoLevels(1);
    for (const auto& [size, level] : std::vector<std::pair<float, int32_t>>{
             {0.6f, 0}, {0.5f, 0}, {0.3f, 1}, {0.2f, 1}, {0.1f, 2}, {-1.0f, 2}, {std::nanf(""), 0}}) {
        EXPECT_EQ(info.CalculateLodLevel(size), level) << size;
    }
    SceneMeshInfo flat = info;
    flat.lodCount = 0;
    EXPECT_EQ(flat.CalculateLodLevel(0.01f), 0);
}

/// Rocks along +z under a root, each of one level-0 mesh (a box of half size 1) and one material, all sharing mesh
/// info 0 (levels 1 and 2 loadable), seen by a 90 degree main camera at the origin. At distance d a rock's size is
/// 1 / d.
class SceneLodTest : public CullingHarness {
protected:
    SceneLodTest() {
        SrpEngine::RegisterWorldTypes(types);
        asset = Engine::Create<SrpEngine::WexRenderPipelineAsset>();
        asset->modulesSetting = settings;
        asset->lodSetting = Engine::Create<SrpEngine::LodSetting>();
        asset->lodSetting->useGPUDriven = false;
        asset->optimizeSetting = Engine::Create<SrpEngine::PipelineOptimizeSetting>();
        Engine::Service<Engine::RenderPipelines>().SetAsset(asset);
        context.lodSetting = asset->lodSetting.Get();
        context.optimize = asset->optimizeSetting.Get();
        context.isMainCamera = true;
        SrpEngine::Modules::Loaders::Instance().SetLodLoader(loader);
        high->SetName("high");
        high->SetBounds({Vector3(0.0f), Vector3(1.0f)});
        material->SetName("stone");
        root = Engine::GameObject::Create("Models");
        sceneData = Engine::Create<SRPSceneData>();
        sceneData->CleanUp();
        lodData = Engine::Create<SceneLODsData>();
        lodData->SetName("valley lods");
        lodData->meshInfos = {TwoLevels(1)};
    }

    Ref<Engine::MeshRenderer> AddRock(float z, float x = 0.0f) {
        const auto index = static_cast<int32_t>(root->GetTransform().ChildCount());
        auto rock = Engine::GameObject::Create("rock " + std::to_string(index), &root->GetTransform());
        rock->GetTransform().SetPosition({x, 0, z});
        rock->AddComponent<Engine::MeshFilter>()->SetSharedMesh(high);
        auto renderer = rock->AddComponent<Engine::MeshRenderer>();
        renderer->SetSharedMaterial(material);
        renderer->SetRenderingLayerMask(0x05);
        sceneData->transformGroups[0].transformPaths.push_back({{index}});
        lodData->keyList.push_back(SRPSceneData::MakeKey(0, index));
        lodData->indexMap.push_back(0);
        lodData->lightMapInfos.push_back({{{0, 0, {1, 1, 0, 0}}, {1, 0, {0.5f, 0.5f, 0, 0}}, {2, 1, {1, 1, 0, 0}}}});
        return renderer;
    }

    Ref<SRPSceneLOD> MakeSceneLod() {
        auto object = Engine::GameObject::Create("scene lod");
        object->SetActive(false);
        auto lod = object->AddComponent<SRPSceneLOD>();
        lod->lodCullingRoot = root;
        lod->srpSceneData = sceneData;
        lod->lodData = lodData;
        object->SetActive(true);
        return lod;
    }

    SceneLODCullingCPU& Cpu(const Ref<SRPSceneLOD>& lod) { return dynamic_cast<SceneLODCullingCPU&>(*lod->Culling()); }

    void Pass(int times = 1) {
        for (int time = 0; time < times; ++time) {
            context.calcedFlag = SrpEngine::CameraCalcedFlag::None;
            lods.Execute(SrpEngine::ProcessStep::CameraRenderBegin, context);
        }
    }

    static std::string Shown(const Ref<Engine::MeshRenderer>& renderer) {
        return renderer->GetGameObject().GetComponent<Engine::MeshFilter>()->SharedMesh()->Name();
    }

    std::shared_ptr<FakeLoader> loader = std::make_shared<FakeLoader>();
    Ref<SrpEngine::WexRenderPipelineAsset> asset;
    Ref<Engine::Mesh> high = Engine::Create<Engine::Mesh>();
    Ref<Engine::Material> material = Engine::Create<Engine::Material>(Engine::Shader::Find("Corvane/Lit"));
    Ref<Engine::GameObject> root;
    Ref<SRPSceneData> sceneData;
    Ref<SceneLODsData> lodData;
    LODs& lods = LODs::Instance();
};

TEST_F(SceneLodTest, RocksTakeTheirLevelsByScreenSizeOnceTheLevelsHaveLoaded) {
    asset->lodSetting->cpuCullingSetting.sync = true;
    asset->lodSetting->cpuCullingSetting.screenSizeMulFactor = 10;
    const auto nearRock = AddRock(10);  // within minDistance: size 1
    const auto farRock = AddRock(60);   // 1 / 60 x 10: level 2
    const auto lod = MakeSceneLod();
    ASSERT_NE(lod->Culling(), nullptr);
    ASSERT_EQ(lod->Culling()->GetRendererList().size(), 2u);
    EXPECT_EQ(lods.LodCullings().size(), 1u);

    Pass(2);
    EXPECT_EQ(Shown(farRock), "high");  // not loaded yet
    EXPECT_EQ(loader->loads, (std::vector<std::string>{"props/rock_2/mesh async"}));
    loader->DeliverAll();
    Pass();
    EXPECT_EQ(Shown(farRock), "rock_2");
    EXPECT_EQ(farRock->LightmapIndex(), 1);
    EXPECT_EQ(Shown(nearRock), "high");

    // Nearer, the rock wants level 1: the pooled level 2 is no fallback for it, so level 0 shows until 1 comes.
    // The boxes are gathered once, so the camera moves. In sync mode a pass reads the sizes of the job that the
    // pass before started.
    camera->GetTransform().SetPosition({0, 0, 25});
    Pass(2);
    EXPECT_EQ(Shown(farRock), "high");
    EXPECT_EQ(loader->loads.size(), 2u);
    loader->DeliverAll();
    Pass();
    EXPECT_EQ(Shown(farRock), "rock_1");
    EXPECT_EQ(farRock->LightmapIndex(), 0);
    EXPECT_EQ(farRock->LightmapScaleOffset(), Engine::Vector4(0.5f, 0.5f, 0, 0));

    // Back far: level 2 is pooled and shows at once, with no new load.
    camera->GetTransform().SetPosition({0, 0, 0});
    Pass(2);
    EXPECT_EQ(Shown(farRock), "rock_2");
    EXPECT_EQ(loader->loads.size(), 2u);
}

TEST_F(SceneLodTest, SmallFarRocksAreHiddenOutsideTheMinCullDistanceAndOthersKeepTheirState) {
    asset->lodSetting->cpuCullingSetting.sync = true;
    const auto far = AddRock(100);    // 0.01 below 0.02, beyond 80
    const auto inside = AddRock(70);  // 0.014, but within 80
    const auto behind = AddRock(-100);
    behind->SetForceRenderingOff(true);  // outside the view its state stays as it is
    const auto lod = MakeSceneLod();
    Pass(2);
    EXPECT_TRUE(far->ForceRenderingOff());
    EXPECT_FALSE(inside->ForceRenderingOff());
    EXPECT_TRUE(behind->ForceRenderingOff());

    // With PVS hiding it, a rock in view goes too.
    auto pvsData = Engine::Create<SrpEngine::PVS::PVSData>();
    pvsData->cellSize = {100, 100, 100};
    pvsData->originalPoint = {-50, -50, -50};
    pvsData->cells = {{{-50, -50, -50}, {100, 100, 100}, 0, false}};
    pvsData->infos = {SrpEngine::PVS::PVSInfo({1, 0})};
    auto pvs = Engine::GameObject::Create("pvs")->AddComponent<SrpEngine::PVS::SRPSceneOcclusionCulling>();
    pvs->SetData(pvsData);
    pvs->UpdateCell();
    Pass();
    EXPECT_TRUE(inside->ForceRenderingOff());
    SrpEngine::PVS::SRPSceneOcclusionCulling::SetEnable(false);
    Pass();
    EXPECT_FALSE(inside->ForceRenderingOff());
}

TEST_F(SceneLodTest, ThePassesVisitABoundedNumberOfRocksInRotation) {
    asset->lodSetting->cpuCullingSetting.updateSceneObjPerFrame = 50;
    for (int index = 0; index < 120; ++index) {
        AddRock(30);
    }
    const auto lod = MakeSceneLod();
    std::vector<int32_t> cursors;
    for (int pass = 0; pass < 4; ++pass) {
        Pass();
        cursors.push_back(Cpu(lod).CurObjectIndex());
    }
    // 0-49, 50-99, 100-119 and 0-29, then 30-79.
    EXPECT_EQ(cursors, (std::vector<int32_t>{50, 100, 30, 80}));

    // Sync visits all, once round.
    asset->lodSetting->cpuCullingSetting.sync = true;
    Pass();
    EXPECT_EQ(Cpu(lod).CurObjectIndex(), 80);
}

TEST_F(SceneLodTest, LevelOffsetAndJobDelayShapeTheRule) {
    auto& cpu = asset->lodSetting->cpuCullingSetting;
    cpu.sync = true;
    cpu.levelOffset = 1;
    loader->immediate = true;
    const auto nearRock = AddRock(10);
    const auto farRock = AddRock(60);
    const auto lod = MakeSceneLod();
    Pass(3);  // sizes from the second pass on; a level's mesh shows at the visit after its load
    EXPECT_EQ(lod->Culling()->GetRendererList()[0].GetLodLevel(), 1);  // 0 + 1
    EXPECT_EQ(lod->Culling()->GetRendererList()[1].GetLodLevel(), 2);  // 2 + 1, capped
    EXPECT_EQ(Shown(nearRock), "rock_1");

    // A job every third pass that wants one: moved near, the rock keeps its size until then.
    cpu.levelOffset = 0;
    cpu.jobDelayFrame = 2;
    camera->GetTransform().SetPosition({0, 0, 55});
    Pass(2);  // the job of the pass before is read; this pass and the next start none
    Pass();
    EXPECT_EQ(Shown(farRock), "rock_2");
    Pass();  // the third pass starts the job, read at the next
    Pass();
    EXPECT_EQ(Shown(farRock), "high");
}

TEST_F(SceneLodTest, MidShaderAndCoarseMaterialsFollowDistanceAndSize) {
    auto& cpu = asset->lodSetting->cpuCullingSetting;
    cpu.sync = true;
    cpu.minCullDistance = 1000;
    cpu.materialSetting.openLowMaterial = true;
    asset->optimizeSetting->useForwardMidLod = true;
    auto mid = Engine::Create<Engine::Material>(Engine::Shader::Find("Corvane/Lit"));
    auto low = Engine::Create<Engine::Material>(Engine::Shader::Find("Corvane/Lit"));
    lodData->materialInfos = {{material, {mid, low}}};
    const auto rock = AddRock(60);  // 0.017: mid shader, low material beyond 100? not yet: mid below 0.2
    const auto lod = MakeSceneLod();
    Pass(2);
    EXPECT_EQ(rock->RenderingLayerMask(), 0x0Cu);  // mid shader: Default off, DefaultMidLod on
    EXPECT_EQ(rock->SharedMaterial(), material);   // within materialSetting.minDistance 100
    camera->GetTransform().SetPosition({0, 0, -90});
    Pass(2);
    EXPECT_EQ(rock->SharedMaterial(), low);  // 0.0067 at most lowScreenSize
    camera->GetTransform().SetPosition({0, 0, 20});
    Pass(2);
    EXPECT_EQ(rock->RenderingLayerMask(), 0x05u);  // within minShaderMidDistance 50
    EXPECT_EQ(rock->SharedMaterial(), material);
}

TEST_F(SceneLodTest, DisposingOrSwitchingLodOffBringsEveryRockBackAtLevelZeroAndDrawing) {
    asset->lodSetting->cpuCullingSetting.sync = true;
    asset->lodSetting->cpuCullingSetting.screenSizeMulFactor = 10;
    asset->optimizeSetting->useForwardMidLod = true;
    loader->immediate = true;
    const auto far = AddRock(100);
    const auto mid = AddRock(60);
    const auto lod = MakeSceneLod();
    Pass(3);
    ASSERT_TRUE(far->ForceRenderingOff());
    ASSERT_EQ(Shown(mid), "rock_2");
    ASSERT_EQ(mid->RenderingLayerMask(), 0x0Cu);

    asset->lodSetting->analyze.off = true;
    Pass();
    EXPECT_EQ(lod->Culling(), nullptr);
    EXPECT_TRUE(lods.LodCullings().empty());
    for (const auto& rock : {far, mid}) {
        EXPECT_FALSE(rock->ForceRenderingOff());
        EXPECT_EQ(Shown(rock), "high");
        EXPECT_EQ(rock->RenderingLayerMask(), 0x05u);
    }

    // Back on, the next culling gathers the rocks as they were authored, and the mid shader switches again.
    asset->lodSetting->analyze.off = false;
    Pass(3);
    ASSERT_NE(lod->Culling(), nullptr);
    EXPECT_EQ(lod->Culling()->GetRendererList()[1].originalMesh, high);
    EXPECT_EQ(mid->RenderingLayerMask(), 0x0Cu);
    EXPECT_TRUE(far->ForceRenderingOff());

    // A dirty setting puts everything at level 0 until the rotation reaches it again.
    asset->lodSetting->cpuCullingSetting.sync = false;
    asset->lodSetting->cpuCullingSetting.updateSceneObjPerFrame = 1;
    asset->lodSetting->MarkDirty();
    Pass();
    EXPECT_EQ(Shown(mid), "high");

    // Disabled, the component disposes its culling the same way; destroyed, its pool gives the meshes back.
    lod->GetGameObject().SetActive(false);
    EXPECT_FALSE(far->ForceRenderingOff());
    EXPECT_TRUE(lods.SceneLods().empty());
    Engine::DestroyImmediate(Ref<Engine::GameObject>(&lod->GetGameObject()));
    EXPECT_EQ(loader->released, (std::vector<std::string>{"rock_2"}));
}

TEST_F(SceneLodTest, TheModuleRunsOnlyWithALoaderForMainAndEditModeCameras) {
    asset->lodSetting->cpuCullingSetting.sync = true;
    const auto far = AddRock(100);
    const auto lod = MakeSceneLod();
    SrpEngine::Modules::Loaders::Instance().SetLodLoader(nullptr);
    SrpEngine::Modules::Loaders::Instance().SetABLoader(nullptr);
    Pass(3);
    EXPECT_FALSE(far->ForceRenderingOff());
    SrpEngine::Modules::Loaders::Instance().SetLodLoader(loader);
    context.isMainCamera = false;
    Pass(3);
    EXPECT_FALSE(far->ForceRenderingOff());
    context.isMainCamera = true;
    lods.Execute(SrpEngine::ProcessStep::CamerRender, context);
    EXPECT_FALSE(far->ForceRenderingOff());
    Pass(2);
    EXPECT_TRUE(far->ForceRenderingOff());

    // A culling registered again runs last; a switch of GPU driving rebuilds before the cullings run.
    SrpEngine::LOD::ILODCulling* first = lods.LodCullings()[0];
    struct Nothing final : SrpEngine::LOD::ILODCulling {
        void SetDirty() override {}
        void Culling(SrpEngine::PipelineContext&) override {}
        void Dispose() override {}
        std::string_view GetName() const override { return "nothing"; }
    } other;
    lods.AddLodCulling(&other);
    lods.AddLodCulling(first);
    EXPECT_EQ(lods.LodCullings(), (std::vector<SrpEngine::LOD::ILODCulling*>{&other, first}));
    asset->lodSetting->useGPUDriven = true;
    Pass();
    EXPECT_TRUE(lod->IsUseGpuDrivenInSetting());
    EXPECT_EQ(lods.LodCullings().size(), 2u);
    EXPECT_EQ(lods.LodCullings().back(), lod->Culling());
    lods.RemoveLodCulling(&other);
}

TEST_F(SceneLodTest, BrokenDataIsLoggedAndCostsOnlyWhatItBreaks) {
    AddRock(10);
    AddRock(20);
    AddRock(30);
    lodData->indexMap[1] = 7;
    lodData->meshInfos.push_back(TwoLevels(2));
    lodData->meshInfos[1].lods.pop_back();
    lodData->indexMap[2] = 1;
    lodData->materialInfos = {{material, {material}}};
    const auto lod = MakeSceneLod();
    EXPECT_EQ(lod->Culling()->GetRendererList().size(), 1u);
    EXPECT_EQ(TakeLogs("valley lods: indexMap[1] = 7 names no mesh info"), 1);
    EXPECT_EQ(TakeLogs("valley lods: meshInfos[1] has 2 lods for a lodCount of 2"), 1);
    EXPECT_EQ(TakeLogs("valley lods: materialInfos[0] has 1 low materials, not 2"), 1);

    // A key that resolves nowhere stops the gathering: the culling does nothing.
    lodData->keyList.push_back(SRPSceneData::MakeKey(0, 9));
    lod->SetDirty(true);
    EXPECT_EQ(TakeLogs("[SceneLOD] Transform结点数量对不上！请点击构建数据！ 9"), 1);
    EXPECT_EQ(TakeLogs("index超出范围"), 1);
    EXPECT_TRUE(Cpu(lod).HasDisposed());
    TakeLogs("names no mesh info");
    TakeLogs("lods for a lodCount");
    TakeLogs("low materials");
    Pass(2);

    lod->srpSceneData = nullptr;
    lod->SetDirty(true);
    EXPECT_EQ(TakeLogs("[SceneLOD] SRPSceneData丢失"), 1);
}

TEST_F(SceneLodTest, OutsidePlayTheComponentBuildsNoCulling) {
    Engine::Runtime::SetPlaying(false);
    AddRock(10);
    const auto lod = MakeSceneLod();
    EXPECT_EQ(lod->Culling(), nullptr);
    EXPECT_EQ(lods.SceneLods().size(), 1u);
}

TEST_F(SceneLodTest, LevelLightmapsAreAppendedAfterTheScenesOwn) {
    auto& lightmaps = Engine::Service<Engine::LightmapSettings>().lightmaps;
    lightmaps.resize(3);
    auto texture = [] {
        return Ref<Engine::Texture>(Engine::Create<Engine::Texture2D>(1, 1, Engine::TextureFormat::RGBA32, false));
    };
    const auto t0 = texture(), t2 = texture(), t3 = texture();
    lodData->lightMapTextures = {{{t0, nullptr, t2}}, {{t3}}};
    AddRock(10);
    const auto lod = MakeSceneLod();
    runtime.StepFrame();
    EXPECT_EQ(lod->LightMapIndexOffsetMap(), (std::vector<int32_t>{3, 5}));
    ASSERT_EQ(lightmaps.size(), 6u);
    EXPECT_EQ(lightmaps[4].lightmapColor, t2);
    EXPECT_EQ(lightmaps[5].lightmapColor, t3);
}

TEST_F(SceneLodTest, ARendererRecordSwitchesOnlyOnChangesAndRevertAllClearsTheMidShader) {
    const auto renderer = AddRock(10);
    LODRenderer record;
    record.renderer = renderer;
    record.filter = renderer->GetGameObject().GetComponent<Engine::MeshFilter>();
    record.originalMesh = high;
    record.originalLayerMask = 0x05;
    record.sceneLightMapInfos = lodData->lightMapInfos[0];

    record.SetActive(false, false);
    EXPECT_FALSE(record.IsActive());
    EXPECT_FALSE(renderer->ForceRenderingOff());  // recorded only
    record.SetActive(true, false);
    record.SetActive(false, true);
    EXPECT_TRUE(renderer->ForceRenderingOff());
    record.SetActive(true, false);
    EXPECT_FALSE(renderer->ForceRenderingOff());

    record.UseShaderMid(true);
    EXPECT_EQ(renderer->RenderingLayerMask(), 0x0Cu);
    record.RevertAll();
    EXPECT_EQ(renderer->RenderingLayerMask(), 0x05u);
    record.UseShaderMid(true);  // not swallowed by a stale flag
    EXPECT_EQ(renderer->RenderingLayerMask(), 0x0Cu);

    // The mesh already on: the lightmap stays, the level is recorded.
    renderer->SetLightmapIndex(7);
    record.SetSharedMesh(high, 1, 10);
    EXPECT_EQ(renderer->LightmapIndex(), 7);
    EXPECT_EQ(record.GetLodLevel(), 1);
    record.SetSharedMesh(loader->MeshNamed("rock_1"), 1, 10);
    EXPECT_EQ(renderer->LightmapIndex(), 10);

    // A destroyed renderer makes the record invalid, and the switches leave it alone.
    Engine::DestroyImmediate(Ref<Engine::GameObject>(&renderer->GetGameObject()));
    EXPECT_TRUE(record.IsInValid());
    record.RevertAll();
    record.SetActive(false, true);
}

TEST_F(SceneLodTest, ThePoolNeverFallsBackOnItsLastEntryAndStopsWhatIsPendingOnce) {
    auto pool = std::make_shared<SceneLodMeshPool>();
    pool->SetAssetLoder(loader);
    const SceneMeshInfo info = TwoLevels(3);
    pool->LoadMesh(info, 1, true);
    pool->LoadMesh(info, 1, true);  // already loading
    pool->LoadMesh(info, 5, true);  // no such level
    EXPECT_EQ(loader->loads.size(), 1u);
    loader->DeliverAll();
    Ref<Engine::Mesh> mesh;
    int32_t level = -1;
    EXPECT_FALSE(pool->TryGetMesh(3, 2, mesh, level));  // [empty, rock_1]
    EXPECT_EQ(level, -1);
    EXPECT_TRUE(pool->TryGetMesh(3, 1, mesh, level));
    EXPECT_EQ(mesh->Name(), "rock_1");

    pool->LoadMesh(info, 2, true);
    const int32_t pending = loader->pending.begin()->first;
    pool->Disopse();
    EXPECT_EQ(loader->stopped, (std::vector<int32_t>{pending}));
    EXPECT_EQ(loader->released, (std::vector<std::string>{"rock_1"}));
    EXPECT_FALSE(pool->TryGetMesh(3, 1, mesh, level));

    // A mesh for a pool that has gone goes back to the loader; without a loader nothing is asked or recorded.
    pool->LoadMesh(info, 1, true);
    pool.reset();
    loader->DeliverAll();
    EXPECT_EQ(loader->released, (std::vector<std::string>{"rock_1", "rock_1"}));
    SceneLodMeshPool bare;
    bare.LoadMesh(info, 1, true);
    EXPECT_FALSE(bare.IsLoading(31));
}

}  // namespace
}  // namespace Testing
