#include <string>
#include <vector>

#include "../../../engine/graphics/GraphicsTest.h"
#include "../FakeLoader.h"
#include "assets/loaders/Loaders.h"
#include "engine/base/Jobs.h"
#include "engine/graphics/AsyncGPUReadback.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/ComputeShader.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/RenderContext.h"
#include "engine/graphics/RenderPipeline.h"
#include "engine/graphics/Shader.h"
#include "render/core/RenderCoreModule.h"
#include "render/core/pipeline/Cameras.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/pipeline/WexRenderPipelineAsset.h"
#include "render/world/WorldModule.h"
#include "render/world/scene/LODs.h"
#include "render/world/scene/SRPSceneLOD.h"
#include "render/world/scene/SceneLODCullingCPU.h"
#include "render/world/scene/SceneLODCullingGPU.h"

namespace Testing {
namespace {

using Engine::Ref;
using Engine::Vector3;
using SrpEngine::LOD::SceneLODCullingGPU;
using SrpEngine::LOD::SceneLODsData;
using SrpEngine::LOD::SceneMeshInfo;
using SrpEngine::LOD::SRPSceneLOD;
using SrpEngine::Modules::SRPSceneData;
using State = SceneLODCullingGPU::CullingState;

/// Rocks (boxes of half size 1) along +z seen by a 60 degree main camera of 160 x 120 pixels at the origin: at
/// distance d a rock is 1.732 / d of the view's half height, 277 / d pixels. Levels 1 and 2 start below 0.5 and 0.2
/// of the view (80 and 32 pixels); below 0.02 (3 pixels) a rock is culled and casts no shadow.
class SceneLodGpuTest : public GraphicsTest {
protected:
    SceneLodGpuTest() {
        SrpEngine::RegisterRenderCoreTypes(types);
        SrpEngine::RegisterWorldTypes(types);
        Engine::Service<Engine::Jobs>().runInline = true;
        asset = Engine::Create<SrpEngine::WexRenderPipelineAsset>();
        asset->modulesSetting = Engine::Create<SrpEngine::Modules::ModulesSetting>();
        asset->lodSetting = Engine::Create<SrpEngine::LodSetting>();
        asset->lodSetting->gpuCullingSetting.cullingShader = Engine::ComputeShader::Find("LodCulling");
        asset->lodSetting->cpuCullingSetting.sync = true;
        Engine::Service<Engine::RenderPipelines>().SetAsset(asset);
        context.lodSetting = asset->lodSetting.Get();
        context.context = &renderContext;
        SrpEngine::Modules::Loaders::Instance().SetLodLoader(loader);

        auto cameraObject = Engine::GameObject::Create("camera");
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<Engine::Camera>();
        camera->fieldOfView = 60.0f;
        camera->SetTargetTexture(Engine::Create<Engine::RenderTexture>(160, 120, 24));
        context.SetCamera(camera.Get());
        SrpEngine::Cameras::SetCurrentCamera(context);
        SrpEngine::Cameras::SetCameraCullingPosition({0, 0, 0}, true);

        high->SetName("high");
        high->SetBounds({Vector3(0.0f), Vector3(1.0f)});
        root = Engine::GameObject::Create("Models");
        sceneData = Engine::Create<SRPSceneData>();
        sceneData->CleanUp();
        lodData = Engine::Create<SceneLODsData>();
        SceneMeshInfo info;
        info.key = 1;
        info.lodCount = 2;
        info.cullScreenSize = 0.02f;
        info.lods = {{10, 0, 1.0f, "", "", ""},
                     {11, 1, 0.5f, "props", "rock_1", "mesh"},
                     {12, 2, 0.2f, "props", "rock_2", "mesh"}};
        lodData->meshInfos = {info};
    }

    Ref<Engine::MeshRenderer> AddRock(float z) {
        const int32_t index = root->GetTransform().ChildCount();
        auto rock = Engine::GameObject::Create("rock", &root->GetTransform());
        rock->GetTransform().SetPosition({0, 0, z});
        rock->AddComponent<Engine::MeshFilter>()->SetSharedMesh(high);
        auto renderer = rock->AddComponent<Engine::MeshRenderer>();
        renderer->SetSharedMaterial(material);
        renderer->SetRenderingLayerMask(0x05);  // Default and ShadowCaster
        sceneData->transformGroups[0].transformPaths.push_back({{index}});
        lodData->keyList.push_back(SRPSceneData::MakeKey(0, index));
        lodData->indexMap.push_back(0);
        lodData->lightMapInfos.emplace_back();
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

    /// A pass of the LOD module; with `land`, the read-backs then complete.
    void Pass(bool land = true) {
        context.calcedFlag = SrpEngine::CameraCalcedFlag::None;
        SrpEngine::LOD::LODs::Instance().Execute(SrpEngine::ProcessStep::CameraRenderBegin, context);
        if (land) {
            Engine::AsyncGPUReadback::WaitAllRequests();
        }
    }

    static std::string Shown(const Ref<Engine::MeshRenderer>& renderer) {
        return renderer->GetGameObject().GetComponent<Engine::MeshFilter>()->SharedMesh()->Name();
    }

    std::shared_ptr<FakeLoader> loader = std::make_shared<FakeLoader>();
    Ref<SrpEngine::WexRenderPipelineAsset> asset;
    Ref<Engine::Camera> camera;
    Ref<Engine::Mesh> high = Engine::Create<Engine::Mesh>();
    Ref<Engine::Material> material = Engine::Create<Engine::Material>(Engine::Shader::Find("Corvane/Lit"));
    Ref<Engine::GameObject> root;
    Ref<SRPSceneData> sceneData;
    Ref<SceneLODsData> lodData;
    Engine::ScriptableRenderContext renderContext;
    SrpEngine::PipelineContext context{nullptr};
};

TEST_F(SceneLodGpuTest, TheKernelDecidesAsTheCpuRuleAndTheCodesAreApplied) {
    loader->immediate = true;
    const auto nearRock = AddRock(10);  // within minDistance: full size, level 0
    const auto midRock = AddRock(30);   // 9 pixels: level 2, casting
    const auto farRock = AddRock(100);  // 2.8 pixels: culled, no shadow
    const auto behind = AddRock(-30);   // outside the view: hidden, but big enough to cast
    const auto lod = MakeSceneLod();
    auto* gpu = dynamic_cast<SceneLODCullingGPU*>(lod->Culling());
    ASSERT_NE(gpu, nullptr);

    Pass();
    EXPECT_EQ(gpu->State(), State::WaitCulling);
    EXPECT_EQ(gpu->VisibleObjectDataList(), (std::vector<int32_t>{1001, 1021, 0, 1000}));
    const auto& record = gpu->CullingObjectDataList()[1];
    EXPECT_EQ(record.lodScreenSize[0], 80.0f);
    EXPECT_EQ(record.lodScreenSize[1], 32.0f);
    EXPECT_EQ(record.shadowCasterScreenSize, 3.0f);
    EXPECT_EQ(record.originalMask, 0x05u);

    Pass();  // applies the codes; the level-2 mesh comes at once and shows at the next apply
    Pass();
    EXPECT_EQ(Shown(nearRock), "high");
    EXPECT_EQ(Shown(midRock), "rock_2");
    EXPECT_TRUE(farRock->ForceRenderingOff());
    EXPECT_EQ(farRock->RenderingLayerMask(), 0x05u);  // hidden: its mask keeps the shadow bit
    EXPECT_FALSE(behind->ForceRenderingOff());        // hidden but casting: it keeps rendering
    EXPECT_FALSE(nearRock->ForceRenderingOff());

    // The CPU rule gives the same picture.
    asset->lodSetting->useGPUDriven = false;
    Pass();
    Pass();
    Pass();
    ASSERT_NE(dynamic_cast<SrpEngine::LOD::SceneLODCullingCPU*>(lod->Culling()), nullptr);
    EXPECT_EQ(Shown(nearRock), "high");
    EXPECT_EQ(Shown(midRock), "rock_2");
    EXPECT_TRUE(farRock->ForceRenderingOff());
    EXPECT_FALSE(nearRock->ForceRenderingOff());
}

TEST_F(SceneLodGpuTest, ARebuildHidesUntilTheFirstReadBackAndRestoresTheWholeMask) {
    const auto visibleRock = AddRock(30);
    asset->lodSetting->gpuCullingSetting.shadowCasterScreenSizeMulFactor = 100;  // 320 pixels: nothing casts
    const auto lod = MakeSceneLod();
    auto* gpu = dynamic_cast<SceneLODCullingGPU*>(lod->Culling());
    ASSERT_NE(gpu, nullptr);
    Pass();
    Pass();
    EXPECT_EQ(gpu->VisibleObjectDataList(), (std::vector<int32_t>{21}));
    EXPECT_EQ(visibleRock->RenderingLayerMask(), 0x01u);  // the shadow bit cleared

    // Dirty: the rock is restored whole, gathered with its shadow bit, and hidden by the zero code until the
    // read-back comes.
    asset->lodSetting->MarkDirty();
    Pass(false);
    EXPECT_EQ(gpu->CullingObjectDataList()[0].originalMask, 0x05u);
    EXPECT_EQ(gpu->VisibleObjectDataList(), (std::vector<int32_t>{0}));
    EXPECT_EQ(gpu->State(), State::InCullingAndWaitReadback);
    Pass(false);  // no second dispatch while one is in flight
    EXPECT_TRUE(visibleRock->ForceRenderingOff());
    Engine::AsyncGPUReadback::WaitAllRequests();
    Pass();
    EXPECT_FALSE(visibleRock->ForceRenderingOff());

    // Disposed, the rock is back as authored.
    lod->GetGameObject().SetActive(false);
    EXPECT_EQ(visibleRock->RenderingLayerMask(), 0x05u);
    EXPECT_FALSE(visibleRock->ForceRenderingOff());
}

TEST_F(SceneLodGpuTest, TheApplyStepSpendsItsBudgetAndGroupsOfSixtyFourAreDispatched) {
    for (int index = 0; index < 130; ++index) {
        AddRock(30);
    }
    const auto lod = MakeSceneLod();
    auto* gpu = dynamic_cast<SceneLODCullingGPU*>(lod->Culling());
    ASSERT_NE(gpu, nullptr);
    Pass();
    EXPECT_EQ(gpu->DispatchedGroups(), 3);

    // Hiding costs 10 a renderer, with no budget.
    std::vector<int32_t>& codes = gpu->VisibleObjectDataList();
    std::fill(codes.begin(), codes.end(), 1001);
    codes[0] = 0;
    EXPECT_EQ(gpu->UpdateRenderers(0), 10);
    EXPECT_EQ(gpu->HandleObjectIndex(), 0);

    // With level 1 pooled: mesh and visibility changed cost 110, past a budget of 100, and the call stops; the
    // mesh alone, 100, is within it and the call goes on.
    loader->immediate = true;
    lod->MeshPool()->LoadMesh(lodData->meshInfos[0], 1, true);
    std::fill(codes.begin(), codes.end(), 1011);
    EXPECT_EQ(gpu->UpdateRenderers(100), 110);
    EXPECT_EQ(gpu->HandleObjectIndex(), 1);
    EXPECT_EQ(gpu->UpdateRenderers(100), 200);
    EXPECT_EQ(gpu->HandleObjectIndex(), 3);
}

}  // namespace
}  // namespace Testing
