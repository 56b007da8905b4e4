/*
 * Drives the culling of animators and effects through whole camera passes and checks where the
 * objects end up in the hierarchy. The helpers build a child under the root together with its
 * baked path, key, avatar index and box, then enable a scene component that gathers the objects
 * from this data. A pass runs the shared LODs instance, which moves unseen objects under the
 * inactive back root and brings them back once they are seen. Sizes come from a job of the pass
 * before, so a lantern needs two passes to show for the first time. Objects must be added before a
 * pass moves any, because paths are sibling indices.
 */
#include <string>
#include <vector>

#include "../FakeLoader.h"
#include "../culling/CullingHarness.h"
#include "assets/loaders/Loaders.h"
#include "engine/animation/AnimationModule.h"
#include "engine/graphics/RenderPipeline.h"
#include "render/core/pipeline/WexRenderPipelineAsset.h"
#include "render/world/WorldModule.h"
#include "render/world/scene/DynLOD.h"
#include "render/world/scene/LODs.h"
#include "render/world/scene/SRPSceneOcclusionCulling.h"

namespace Testing {
namespace {

using Engine::AnimatorCullingMode;
using Engine::Ref;
using Engine::Vector3;
using SrpEngine::DynLOD::DynLODAnimatorSceneData;
using SrpEngine::DynLOD::DynLODAnimatorSRPScene;
using SrpEngine::DynLOD::DynLODEffectSceneData;
using SrpEngine::DynLOD::DynLODEffectSRPScene;
using SrpEngine::Modules::SRPSceneData;

/// Lanterns (animators with a box of half size 1) and smoke (effects) under the "Animations" root, an inactive back
/// root beside it, and a 90 degree main camera at the origin looking along +z. A lantern at distance d beyond the
/// 80 m near distance has a size of 1 / d.
class DynLODTest : public CullingHarness {
protected:
    DynLODTest() {
        Engine::RegisterAnimationTypes(types);
        SrpEngine::RegisterWorldTypes(types);
        asset = Engine::Create<SrpEngine::WexRenderPipelineAsset>();
        asset->modulesSetting = settings;
        asset->lodSetting = Engine::Create<SrpEngine::LodSetting>();
        Engine::Service<Engine::RenderPipelines>().SetAsset(asset);
        context.lodSetting = asset->lodSetting.Get();
        context.isMainCamera = true;
        SrpEngine::Modules::Loaders::Instance().SetLodLoader(loader);
        root = Engine::GameObject::Create("Animations");
        back = Engine::GameObject::Create("Back");
        // Inactive, so whatever is moved under it becomes inactive in the hierarchy without a
        // change to its own active flag.
        back->SetActive(false);
        sceneData = Engine::Create<SRPSceneData>();
        sceneData->CleanUp();
        animatorData = Engine::Create<DynLODAnimatorSceneData>();
        animatorData->SetName("lanterns");
        // The single avatar info, index 0 for the lanterns, carries the size limit of 0.02 below
        // which a lantern beyond the near distance is parked.
        animatorData->avatarInfos = {{1, "", 0, 0.02f}};
        effectData = Engine::Create<DynLODEffectSceneData>();
    }

    int32_t AddChild(const std::string& name, const Vector3& position) {
        // The number is used twice: as the sibling index inside the path, and as the place of that
        // path in group 1, which MakeKey(1, index) refers to. The two agree as long as the
        // children are added here and none has been moved away; a parked child would lower the
        // count and hand out a number already in use.
        const int32_t index = root->GetTransform().ChildCount();
        auto child = Engine::GameObject::Create(name, &root->GetTransform());
        child->GetTransform().SetPosition(position);
        sceneData->transformGroups[1].transformPaths.push_back({{index}});
        return index;
    }

    Ref<Engine::Animator> AddLantern(const Vector3& position) {
        const int32_t index = AddChild("lantern", position);
        Engine::GameObject& object = root->GetTransform().GetChild(index).GetGameObject();
        // The key, the avatar index and the box are matched by position in their three lists, so
        // one entry goes into each. A list left shorter makes the entry broken, which the test of
        // broken entries does on purpose.
        animatorData->keyList.push_back(SRPSceneData::MakeKey(1, index));
        animatorData->indexAvatarMap.push_back(0);
        animatorData->bounds.push_back({position, Vector3(1.0f)});
        return object.AddComponent<Engine::Animator>();
    }

    Ref<DynLODAnimatorSRPScene> Animators() {
        auto object = Engine::GameObject::Create("dyn lod");
        // Kept inactive until the roots and the data are set, because the component gathers its
        // objects when it is enabled and would otherwise start with empty fields.
        object->SetActive(false);
        auto scene = object->AddComponent<DynLODAnimatorSRPScene>();
        scene->dynLodAniCullingRoot = root;
        scene->dynLodAniCullingRootBack = back;
        scene->sceneLODsData = animatorData;
        scene->sceneData = sceneData;
        object->SetActive(true);
        return scene;
    }

    void Pass(int times = 1) {
        for (int time = 0; time < times; ++time) {
            // The same context serves every pass, so the flag is put back to None and each pass
            // starts like a camera for which nothing has been calculated yet.
            context.calcedFlag = SrpEngine::CameraCalcedFlag::None;
            SrpEngine::LOD::LODs::Instance().Execute(SrpEngine::ProcessStep::CameraRenderBegin, context);
        }
    }

    bool Parked(const Ref<Engine::Animator>& animator) const {
        // Both halves matter: the new parent takes the object out of the active hierarchy, and the
        // culling mode stops the animator itself.
        return animator->GetTransform().Parent() == &back->GetTransform() &&
               animator->cullingMode == AnimatorCullingMode::CullCompletely;
    }
    bool Shown(const Ref<Engine::Animator>& animator) const {
        return animator->GetTransform().Parent() == &root->GetTransform() &&
               animator->cullingMode == AnimatorCullingMode::CullUpdateTransforms;
    }

    /// A PVS whose one cell holds the camera and hides the scene indices given.
    void Hide(std::vector<int> hidden) {
        auto data = Engine::Create<SrpEngine::PVS::PVSData>();
        data->cellSize = {1000, 1000, 1000};
        data->originalPoint = {-500, -500, -500};
        data->cells = {{{-500, -500, -500}, {1000, 1000, 1000}, 0, false}};
        // One byte for each object, 1 for visible. The indices given must lie from 0 to 15, since
        // they are written without a check.
        Engine::Bytes visible(16, 1);
        for (const int index : hidden) {
            visible[static_cast<size_t>(index)] = 0;
        }
        data->infos = {SrpEngine::PVS::PVSInfo(visible)};
        // The component is made on the first call and kept, since a second instance would log an
        // error. Later calls swap the data and update the cell at once, so the next pass already
        // sees the new set.
        if (!pvs) {
            pvs = Engine::GameObject::Create("pvs")->AddComponent<SrpEngine::PVS::SRPSceneOcclusionCulling>();
        }
        pvs->SetData(data);
        pvs->UpdateCell();
    }

    std::shared_ptr<FakeLoader> loader = std::make_shared<FakeLoader>();
    Ref<SrpEngine::WexRenderPipelineAsset> asset;
    Ref<Engine::GameObject> root, back;
    Ref<SRPSceneData> sceneData;
    Ref<DynLODAnimatorSceneData> animatorData;
    Ref<DynLODEffectSceneData> effectData;
    Ref<SrpEngine::PVS::SRPSceneOcclusionCulling> pvs;
};

TEST_F(DynLODTest, LanternsNobodySeesAreParkedAndComeBackWhenSeen) {
    const auto nearLantern = AddLantern({0, 0, 30});  // within 80: always big enough
    const auto farLantern = AddLantern({0, 0, 200});  // 0.005 x 2, below 0.02
    const auto behind = AddLantern({0, 0, -100});     // outside the view
    const auto seen = AddLantern({0, 0, 90});         // 0.011 x 2 = 0.022
    // Needed for the lantern at 90: with a factor of 1 its size of 0.011 would stay below 0.02 and
    // it would be parked like the one at 200.
    asset->lodSetting->cpuCullingSetting.screenSizeAnimatorMulFactor = 2;
    const auto scene = Animators();

    // Before the first job's sizes come, every lantern reads 0 and is parked.
    Pass();
    for (const auto& lantern : {nearLantern, farLantern, behind, seen}) {
        EXPECT_TRUE(Parked(lantern));
    }
    Pass();
    EXPECT_TRUE(Shown(nearLantern));
    EXPECT_TRUE(Parked(farLantern));
    EXPECT_TRUE(Parked(behind));
    EXPECT_TRUE(Shown(seen));
    // The lantern has been under the back root and returned by now, so this shows that the move
    // between parents keeps the local position.
    EXPECT_EQ(nearLantern->GetTransform().LocalPosition(), Vector3(0, 0, 30));

    // The PVS parks what it hides, also near.
    Hide({0});
    Pass();
    EXPECT_TRUE(Parked(nearLantern));
    // With no index given all 16 bytes stay 1, so the cell hides nothing.
    Hide({});
    Pass();
    EXPECT_TRUE(Shown(nearLantern));
    EXPECT_EQ(nearLantern->GetTransform().LocalPosition(), Vector3(0, 0, 30));

    // A UI camera changes nothing.
    context.isMainCamera = false;
    Hide({0});
    Pass();
    EXPECT_TRUE(Shown(nearLantern));
}

TEST_F(DynLODTest, DisablingPutsEveryLanternBackSoThatTheNextCullingFindsItsKeys) {
    const auto first = AddLantern({0, 0, 100});
    const auto second = AddLantern({0, 0, 30});
    // Differs from both modes the culling writes, CullCompletely and CullUpdateTransforms, so
    // finding it again after the disabling proves that the original mode was restored.
    first->cullingMode = AnimatorCullingMode::AlwaysAnimate;
    const auto scene = Animators();
    // The first pass parks both lanterns for want of sizes. The second has them and brings back
    // the one at 30, while the one at 100 has a size of 0.01 and stays parked.
    Pass(2);
    ASSERT_TRUE(Parked(first));
    ASSERT_TRUE(Shown(second));
    EXPECT_EQ(second->GetTransform().SiblingIndex(), 0);  // the first one moved away

    scene->GetGameObject().SetActive(false);
    EXPECT_EQ(scene->Culling(), nullptr);
    EXPECT_EQ(first->GetTransform().Parent(), &root->GetTransform());
    // The order has to be restored along with the parent. The baked paths are sibling indices, so
    // if the first lantern came back behind the second, path 0 would lead to the wrong animator at
    // the next enabling.
    EXPECT_EQ(first->GetTransform().SiblingIndex(), 0);
    EXPECT_EQ(second->GetTransform().SiblingIndex(), 1);
    EXPECT_EQ(first->cullingMode, AnimatorCullingMode::AlwaysAnimate);
    EXPECT_EQ(first->GetTransform().LocalPosition(), Vector3(0, 0, 100));

    scene->GetGameObject().SetActive(true);
    ASSERT_NE(scene->Culling(), nullptr);
    ASSERT_EQ(scene->Culling()->Animators().size(), 2u);
    EXPECT_EQ(scene->Culling()->Animators()[0].animator, first);
    EXPECT_EQ(scene->Culling()->Animators()[1].animator, second);
}

TEST_F(DynLODTest, BrokenEntriesCostOnlyTheirObjectAndAMissingAnimatorStopsTheGathering) {
    AddLantern({0, 0, 30});
    AddLantern({0, 0, 40});
    AddLantern({0, 0, 50});
    // Entry 0 points past the single avatar info and, with the last box removed, entry 2 has no
    // bounds. That leaves object 1 as the one usable lantern.
    animatorData->indexAvatarMap[0] = 4;
    animatorData->bounds.pop_back();
    // Has a key and an avatar index but no Animator. It stands last, so the gathering has dealt
    // with the three lanterns by the time it stops here.
    const int32_t plain = AddChild("plain", {0, 0, 60});
    animatorData->keyList.push_back(SRPSceneData::MakeKey(1, plain));
    animatorData->indexAvatarMap.push_back(0);
    const auto scene = Animators();
    EXPECT_EQ(scene->Culling()->Animators().size(), 1u);
    EXPECT_EQ(TakeLogs("lanterns: indexAvatarMap[0] = 4 names no avatar info"), 1);
    EXPECT_EQ(TakeLogs("lanterns: object 2 has no baked box"), 1);
    EXPECT_EQ(TakeLogs("[SceneLOD] animator 组件丢失！请点击构建数据！plain"), 1);
    // The remaining lantern is object 1 but sits at position 0 of the gathered list, so the passes
    // also run with the two numberings apart.
    Pass(2);
}

TEST_F(DynLODTest, SmokeTheCellHidesMovesUnderTheBackRootAndTheCullingIsKept) {
    const int32_t index = AddChild("smoke", {3, 1, 40});
    effectData->keyList = {SRPSceneData::MakeKey(1, index)};
    auto object = Engine::GameObject::Create("dyn lod effects");
    object->SetActive(false);
    auto scene = object->AddComponent<DynLODEffectSRPScene>();
    scene->dynLodEffectCullingRoot = root;
    scene->dynLodEffectCullingRootBack = back;
    scene->sceneLODsData = effectData;
    scene->sceneData = sceneData;
    object->SetActive(true);
    Engine::Transform& smoke = root->GetTransform().GetChild(index);
    // Holds on to the transform itself, because the child index under the root no longer leads to
    // it once the smoke has moved.
    const Ref<Engine::Transform> smokeRef(&smoke);

    Hide({index});
    Pass();
    EXPECT_EQ(smokeRef->Parent(), &back->GetTransform());
    EXPECT_EQ(smokeRef->LocalPosition(), Vector3(3, 1, 40));
    Hide({});
    Pass();
    EXPECT_EQ(smokeRef->Parent(), &root->GetTransform());

    // Unlike the animators' culling, which is null while its object is inactive, this one must
    // survive as the same object. Disabling takes it off the list in LODs, and enabling puts it
    // back once.
    const auto* culling = scene->Culling();
    object->SetActive(false);
    EXPECT_TRUE(SrpEngine::LOD::LODs::Instance().LodCullings().empty());
    object->SetActive(true);
    EXPECT_EQ(scene->Culling(), culling);
    EXPECT_EQ(SrpEngine::LOD::LODs::Instance().LodCullings().size(), 1u);
}

}  // namespace
}  // namespace Testing
