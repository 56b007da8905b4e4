/*
 * Checks what a scene component does with its models when it is enabled, while frames pass and
 * when it is disabled. Models are built first under "Main/Models"; activating "Main" then makes
 * the proxies, clones that take over shadow casting and reflection from their sources according to
 * bits of the rendering layer mask. Later frames copy changes from the sources to the clones, a
 * limited number at a time. The last test covers baked instance groups, which are registered with
 * the shared GPUInstances for as long as the component is enabled.
 */
#include <string>
#include <vector>

#include "../FakeLoader.h"
#include "../culling/CullingHarness.h"
#include "assets/loaders/Loaders.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/RenderPipeline.h"
#include "engine/graphics/Shader.h"
#include "engine/object/ObjectStore.h"
#include "engine/scene/Runtime.h"
#include "render/core/pipeline/WexRenderPipelineAsset.h"
#include "render/world/WorldModule.h"
#include "render/world/cluster/GPUInstances.h"
#include "render/world/scene/LODs.h"
#include "render/world/scene/SRPScene.h"

namespace Testing {
namespace {

using Engine::Ref;
using Engine::Vector3;
using Engine::Vector4;
using SrpEngine::Modules::GPUInstances;
using SrpEngine::Modules::SRPScene;

/// A scene whose models sit under "Main/Models", with proxies on, and the scene component on "Main".
class SRPSceneTest : public CullingHarness {
protected:
    SRPSceneTest() {
        SrpEngine::RegisterWorldTypes(types);
        asset = Engine::Create<SrpEngine::WexRenderPipelineAsset>();
        asset->modulesSetting = settings;
        asset->lodSetting = Engine::Create<SrpEngine::LodSetting>();
        asset->lodSetting->useGPUDriven = false;
        Engine::Service<Engine::RenderPipelines>().SetAsset(asset);
        auto& scene = settings->sceneSetting;
        scene.useRendererProxy = true;
        scene.shadowCasterShader = Engine::Shader::Find("Corvane/ProxyShadowCaster");
        scene.reflectionShader = Engine::Shader::Find("Corvane/ProxyReflection");
        main = Engine::GameObject::Create("Main");
        models = Engine::GameObject::Create("Models", &main->GetTransform());
        mesh->SetName("rock");
        mesh->SetBounds({Vector3(0.0f), Vector3(1.0f)});
    }

    Ref<Engine::MeshRenderer> AddModel(const std::string& name, uint32_t mask,
                                       const std::vector<std::string>& keywords = {}) {
        auto object = Engine::GameObject::Create(name, &models->GetTransform());
        // The parents stay at the origin, so this is the world position too, and a clone under
        // another root can be compared with it directly.
        object->GetTransform().SetLocalPosition({1, 2, 3});
        object->AddComponent<Engine::MeshFilter>()->SetSharedMesh(mesh);
        auto renderer = object->AddComponent<Engine::MeshRenderer>();
        // A new material for each model, even with equal keywords, so two clones with the same
        // material can only have got it from the proxies.
        auto material = Engine::Create<Engine::Material>(Engine::Shader::Find("Corvane/Lit"));
        material->SetShaderKeywords(keywords);
        renderer->SetSharedMaterial(material);
        renderer->SetRenderingLayerMask(mask);
        return renderer;
    }

    Ref<SRPScene> MakeScene() {
        // Deactivated around the adding, so that the component is enabled by the activation, with
        // the models already in place. The proxies exist when this returns.
        main->SetActive(false);
        auto scene = main->AddComponent<SRPScene>();
        main->SetActive(true);
        return scene;
    }

    Ref<SrpEngine::WexRenderPipelineAsset> asset;
    Ref<Engine::GameObject> main, models;
    Ref<Engine::Mesh> mesh = Engine::Create<Engine::Mesh>();
};

TEST_F(SRPSceneTest, EveryStaticModelCastsAndReflectsThroughItsOwnClone) {
    // The mask 0x07 holds 0x01 for the normal draws, 0x02 for reflection and 0x04 for shadows. The
    // source keeps 0x01, and the two other bits go to one clone each, which makes two items, the
    // shadow clone first. The plain model has neither bit, so it gets no clone and goes on casting
    // its own shadow.
    const auto both = AddModel("both", 0x07);
    const auto plain = AddModel("plain", 0x01);
    const auto scene = MakeScene();
    auto* proxies = scene->RendererProxys();
    ASSERT_NE(proxies, nullptr);
    ASSERT_EQ(proxies->Items().size(), 2u);
    EXPECT_EQ(proxies->ShadowRenderersRoot()->GetTransform().ChildCount(), 1);
    EXPECT_EQ(proxies->ReflectionRenderersRoot()->GetTransform().ChildCount(), 1);
    EXPECT_EQ(both->RenderingLayerMask(), 0x01u);
    EXPECT_EQ(both->ShadowCasting(), Engine::ShadowCastingMode::Off);
    EXPECT_EQ(plain->ShadowCasting(), Engine::ShadowCastingMode::On);
    const auto& shadow = proxies->Items()[0];
    EXPECT_EQ(shadow.proxyRenderer->RenderingLayerMask(), 0x04u);
    EXPECT_EQ(shadow.proxyRenderer->GetTransform().Position(), Vector3(1, 2, 3));
    EXPECT_EQ(shadow.proxyRenderer->GetLightProbeUsage(), Engine::LightProbeUsage::Off);
    EXPECT_EQ(shadow.proxyRenderer->SharedMaterial()->RenderQueue(), 2000);
    EXPECT_EQ(proxies->Items()[1].proxyRenderer->RenderingLayerMask(), 0x02u);

    // The clones follow their sources' forced-off state and mesh.
    both->SetForceRenderingOff(true);
    auto other = Engine::Create<Engine::Mesh>();
    both->GetGameObject().GetComponent<Engine::MeshFilter>()->SetSharedMesh(other);
    // One frame is enough for both clones, as the follow step handles up to 101 items in a frame.
    runtime.StepFrame();
    EXPECT_TRUE(shadow.proxyRenderer->ForceRenderingOff());
    EXPECT_EQ(shadow.proxyMeshFilter->SharedMesh(), other);

    // Disabled, the clones and their roots go; the sources keep what they lost.
    const Ref<Engine::GameObject> root(proxies->ShadowRenderersRoot());
    main->SetActive(false);
    EXPECT_EQ(scene->RendererProxys(), nullptr);
    EXPECT_FALSE(root);
    EXPECT_EQ(both->RenderingLayerMask(), 0x01u);
}

TEST_F(SRPSceneTest, ShadowMaterialsKeepOnlyTheirSpecialKeywordsAndPlainOnesShareOne) {
    // With 0x04 as the whole mask each model makes a single shadow clone, so the items stand in
    // the order in which the models were added.
    const auto cutout = AddModel("cutout", 0x04, {"ENABLE_ALPHA_TEST", "ENABLE_VERT_ANIM_GRASS_WAVE"});
    const auto grass = AddModel("grass", 0x04, {"ENABLE_VERT_ANIM_GRASS_WAVE", "_NORMALMAP", "LIGHTMAP_ON"});
    const auto first = AddModel("first", 0x04, {"_NORMALMAP"});
    const auto second = AddModel("second", 0x04);
    // Gets no clone in spite of its shadow and reflection bits, which is why four items are
    // expected from five models. Its mask is still cut from 0x0F to 0x06 and its shadow switched
    // off.
    const auto editorOnly = AddModel("helper", 0x0F);
    editorOnly->GetGameObject().SetTag("EditorOnly");
    const auto scene = MakeScene();
    const auto& items = scene->RendererProxys()->Items();
    ASSERT_EQ(items.size(), 4u);
    const auto cutoutMaterial = items[0].proxyRenderer->SharedMaterial();
    EXPECT_EQ(cutoutMaterial->RenderQueue(), 2452);
    EXPECT_TRUE(cutoutMaterial->IsKeywordEnabled("ENABLE_ALPHA_TEST"));
    EXPECT_TRUE(cutoutMaterial->IsKeywordEnabled("ENABLE_VERT_ANIM_GRASS_WAVE"));
    const auto grassMaterial = items[1].proxyRenderer->SharedMaterial();
    // The wave keyword alone gives queue 2003, while together with the alpha test it gave 2452
    // above. The normal map and lightmap keywords are dropped, since they have no bearing on the
    // shadow material.
    EXPECT_EQ(grassMaterial->RenderQueue(), 2003);
    EXPECT_EQ(grassMaterial->ShaderKeywords(), (std::vector<std::string>{"ENABLE_VERT_ANIM_GRASS_WAVE"}));
    // One source has a normal map keyword and the other has none. After the filtering both lists
    // are empty, so one material serves both.
    EXPECT_EQ(items[2].proxyRenderer->SharedMaterial(), items[3].proxyRenderer->SharedMaterial());
    EXPECT_EQ(items[2].proxyRenderer->SharedMaterial()->RenderQueue(), 2000);
    EXPECT_EQ(editorOnly->RenderingLayerMask(), 0x06u);
    EXPECT_EQ(editorOnly->ShadowCasting(), Engine::ShadowCastingMode::Off);
}

TEST_F(SRPSceneTest, TheFollowVisitsAHundredAndOneAFrameInRotation) {
    // One shadow clone for each stone makes 250 items, more than two full turns of 101 and fewer
    // than three.
    for (int index = 0; index < 250; ++index) {
        AddModel("stone", 0x04);
    }
    const auto scene = MakeScene();
    auto* proxies = scene->RendererProxys();
    std::vector<int32_t> starts;
    for (int frame = 0; frame < 4; ++frame) {
        proxies->UpdateProxyRenderVisible();
        starts.push_back(proxies->UpdateRenderProxyIndex());
    }
    // The index moves on to 101 and 202. The third turn has the 48 items from 202 to 249 left and
    // ends at 0 instead of filling up from the front, so the fourth ends at 101 again.
    EXPECT_EQ(starts, (std::vector<int32_t>{101, 202, 0, 101}));
}

TEST_F(SRPSceneTest, LodMeshProxiesTakeTheLevelOneMeshOnceAndKeepIt) {
    settings->sceneSetting.useLodMeshProxy = true;
    auto loader = std::make_shared<FakeLoader>();
    // The loader answers within the request, so the number of frames below depends on the proxies'
    // own steps and not on a load in flight.
    loader->immediate = true;
    SrpEngine::Modules::Loaders::Instance().SetLodLoader(loader);
    const auto rock = AddModel("rock", 0x05);
    auto sceneData = Engine::Create<SrpEngine::Modules::SRPSceneData>();
    sceneData->CleanUp();
    // The path {0} means the first child of the culling root, which is the rock. The key 0 and the
    // index 0 below tie that child to the one mesh info.
    sceneData->transformGroups[0].transformPaths = {{{0}}};
    auto lodData = Engine::Create<SrpEngine::LOD::SceneLODsData>();
    lodData->keyList = {0};
    lodData->indexMap = {0};
    lodData->lightMapInfos.emplace_back();
    SrpEngine::LOD::SceneMeshInfo info;
    info.key = 1;
    info.lodCount = 1;
    // Level 0 has no names to load from, and level 1 names the mesh "rock_1", so the name found on
    // the proxy tells which level it took.
    info.lods = {{10, 0, 1, "", "", ""}, {11, 1, 0.5f, "props", "rock_1", "mesh"}};
    lodData->meshInfos = {info};
    auto lodObject = Engine::GameObject::Create("lod");
    lodObject->SetActive(false);
    auto sceneLod = lodObject->AddComponent<SrpEngine::LOD::SRPSceneLOD>();
    sceneLod->lodCullingRoot = models;
    sceneLod->lodData = lodData;
    sceneLod->srpSceneData = sceneData;
    // Enabled before the scene component, so that the LOD data is ready when the proxies start to
    // look up their index.
    lodObject->SetActive(true);

    main->SetActive(false);
    auto scene = main->AddComponent<SRPScene>();
    // Has to be set while "Main" is inactive, which is why this test does not use MakeScene: the
    // proxies are built during the activation.
    scene->sceneLOD = sceneLod;
    main->SetActive(true);
    const auto& proxy = scene->RendererProxys()->Items()[0];
    runtime.StepFrame();  // the index is found, and the load starts
    runtime.StepFrame();  // and the mesh, come at once, is set
    EXPECT_EQ(proxy.proxyMeshFilter->SharedMesh()->Name(), "rock_1");
    EXPECT_EQ(scene->RendererProxys()->PendingLodMeshes(), 0u);
    // A plain clone would take over the source's new mesh on the next frame, as the first test
    // shows. One that has its level 1 mesh must ignore the change.
    rock->GetGameObject().GetComponent<Engine::MeshFilter>()->SetSharedMesh(Engine::Create<Engine::Mesh>());
    runtime.StepFrame();
    EXPECT_EQ(proxy.proxyMeshFilter->SharedMesh()->Name(), "rock_1");
}

TEST_F(SRPSceneTest, BakedGroupsAreRegisteredWhileEnabledAndBrokenOnesLeftOut) {
    // Must come before the activation, where the component decides whether to build proxies.
    Engine::Runtime::SetPlaying(false);
    AddModel("rock", 0x05);
    main->SetActive(false);
    auto scene = main->AddComponent<SRPScene>();
    auto material = Engine::Create<Engine::Material>(Engine::Shader::Find("Corvane/Lit"));
    // The first group pairs one matrix with one scale-offset. The second has two matrices and no
    // scale-offsets, so it is logged and skipped without costing the first its registration.
    scene->instances = {{mesh, material, false, {Engine::Matrix4x4(1.0f)}, -1, {Vector4(1, 1, 0, 0)}},
                        {mesh, material, false, {Engine::Matrix4x4(1.0f), Engine::Matrix4x4(1.0f)}, -1, {}}};
    main->SetActive(true);
    EXPECT_EQ(TakeLogs("[SRPScene] Main: instances[1] has 0 lightmap scale-offsets for 2 matrices"), 1);
    ASSERT_EQ(scene->InstancingKeys().size(), 1u);
    EXPECT_NE(GPUInstances::Instance().Find(scene->InstancingKeys()[0]), nullptr);
    // Not playing: no proxies, no sorting orders.
    EXPECT_EQ(scene->RendererProxys(), nullptr);
    EXPECT_TRUE(scene->MeshRenderers().empty());

    // Copied out first, because disabling empties the key list and the lookup afterwards still
    // needs the number.
    const int32_t key = scene->InstancingKeys()[0];
    main->SetActive(false);
    EXPECT_EQ(GPUInstances::Instance().Find(key), nullptr);
    EXPECT_TRUE(scene->InstancingKeys().empty());
}

}  // namespace
}  // namespace Testing
