#include <map>
#include <string>
#include <vector>

#include "../FakeLoader.h"
#include "CullingHarness.h"
#include "assets/loaders/Loaders.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/RenderPipeline.h"
#include "engine/object/ObjectStore.h"
#include "render/core/pipeline/WexRenderPipelineAsset.h"
#include "render/world/WorldModule.h"
#include "render/world/culling/Actors.h"
#include "render/world/culling/BoundsCullings.h"

namespace Testing {
namespace {

using Engine::Ref;
using Engine::Vector3;
using SrpEngine::Modules::ActorLodMeshPool;
using SrpEngine::Modules::Actors;
using SrpEngine::Modules::BoundsCullings;
using SrpEngine::Modules::IAssetLoader;
using SrpEngine::Modules::Loaders;
using SrpEngine::Modules::SRPActor;
using ActorLodFlag = SrpEngine::Modules::ModulesSetting::ActorSetting::ActorLodFlag;

/// Actors of one mesh each, on a camera at the origin looking along +z with a 90 degree view. Near is within 10
/// units, or a relative height above the item's screen size (0.5 here); a box of half size 1 at z 40 stands 0.025
/// high.
class ActorLodTest : public CullingHarness {
protected:
    ActorLodTest() {
        SrpEngine::RegisterWorldTypes(types);
        asset = Engine::Create<SrpEngine::WexRenderPipelineAsset>();
        asset->modulesSetting = settings;
        Engine::Service<Engine::RenderPipelines>().SetAsset(asset);
        Loaders::Instance().SetLodLoader(loader);
    }

    /// An actor whose item's renderer sits at the actor's place, started (so registered) unless `start` is false.
    Ref<SRPActor> MakeActor(const Vector3& position, uint32_t key, const std::string& lowName = "low",
                            bool start = true) {
        auto object = Engine::GameObject::Create("villager");
        object->SetActive(false);
        object->GetTransform().SetPosition(position);
        auto body = Engine::GameObject::Create("body", Ref<Engine::Transform>(&object->GetTransform()));
        auto filter = body->AddComponent<Engine::MeshFilter>();
        filter->SetSharedMesh(high);
        auto renderer = body->AddComponent<Engine::MeshRenderer>();
        auto actor = object->AddComponent<SRPActor>();
        actor->lodItems.push_back({.renderer = Ref<Engine::Renderer>(renderer.Get()),
                                   .meshFilter = filter,
                                   .screenSize = 0.5f,
                                   .lodBundleName = "actors",
                                   .lodAssetName = lowName,
                                   .lodSubAssetName = "mesh",
                                   .key = key});
        object->SetActive(true);
        if (start) {
            runtime.StepFrame();
        }
        return actor;
    }

    static Engine::Mesh* Shown(const Ref<SRPActor>& actor) { return actor->lodItems[0].meshFilter->SharedMesh().Get(); }

    /// One frame: the actor visits, then the culling at the main camera's end.
    void Frame(int times = 1) {
        for (int time = 0; time < times; ++time) {
            actors.UpdateActors();
            EndMainCamera(cullings);
        }
    }

    std::shared_ptr<FakeLoader> loader = std::make_shared<FakeLoader>();
    Ref<SrpEngine::WexRenderPipelineAsset> asset;
    Ref<Engine::Mesh> high = [] {
        auto mesh = Engine::Create<Engine::Mesh>();
        mesh->SetName("high");
        mesh->SetBounds({Vector3(0.0f), Vector3(1.0f)});
        return mesh;
    }();
    Actors& actors = Actors::Instance();
    BoundsCullings& cullings = BoundsCullings::Instance();
};

TEST_F(ActorLodTest, AFarActorLoadsItsLowMeshOnceAndShowsItUntilItComesNear) {
    const Ref<SRPActor> actor = MakeActor({0, 0, 40}, 7);
    ASSERT_TRUE(actors.Contains(*actor));
    EXPECT_EQ(actor->Offset(), Vector3(0.0f));
    EXPECT_EQ(actor->BoundsExtents(), Vector3(1.0f));
    EXPECT_FLOAT_EQ(actor->ScreenSize(), 0.5f);

    // The first visit registers the box; the culling then finds it far and small.
    Frame();
    EXPECT_TRUE(actor->IsAddedCulling());
    EXPECT_TRUE(actor->IsNearDistance());
    Frame(3);
    EXPECT_FALSE(actor->IsNearDistance());
    EXPECT_EQ(loader->loads, (std::vector<std::string>{"actors/low/mesh async"}));
    EXPECT_EQ(Shown(actor), high.Get());
    Frame(2);
    EXPECT_EQ(loader->loads.size(), 1u);  // in flight: not asked again

    // The mesh shows at the visit after it came.
    loader->DeliverAll();
    EXPECT_EQ(Shown(actor), high.Get());
    Frame();
    EXPECT_EQ(Shown(actor)->Name(), "low");
    EXPECT_TRUE(actor->lodItems[0].isLowMeshUsed);

    // Within the near distance the high mesh comes back; the low one stays pooled while the actor holds it.
    actor->GetTransform().SetPosition({0, 0, 5});
    Frame(4);
    EXPECT_TRUE(actor->IsNearDistance());
    EXPECT_EQ(Shown(actor), high.Get());
    EXPECT_EQ(actors.ActorMeshPool()->RefCount(7), 1);
    EXPECT_TRUE(loader->released.empty());

    actor->SetEnable(false);
    EXPECT_FALSE(actor->IsAddedCulling());
    EXPECT_EQ(actors.ActorMeshPool()->RefCount(7), 0);
    EXPECT_EQ(loader->released, (std::vector<std::string>{"low"}));
}

TEST_F(ActorLodTest, AVisitCostsOneAMeshSwitchFiveAndTheBudgetCarriesTheWalkOver) {
    loader->immediate = true;
    const Ref<SRPActor> actor = MakeActor({0, 0, 40}, 1);
    EXPECT_EQ(actor->UpdateActor(1, 10), 1);  // unregistered and near
    actor->OnCullingInvoke(false, 0);
    EXPECT_EQ(actor->UpdateActor(1, 10), 1 + 1);  // a load
    EXPECT_EQ(actor->UpdateActor(1, 10), 1 + 5);  // a switch
    EXPECT_EQ(actor->UpdateActor(1, 10), 1);
    actor->OnCullingInvoke(true, 0);
    EXPECT_EQ(actor->UpdateActor(1, 10), 1 + 5);
    actor->AddCullingBounds();
    EXPECT_EQ(actor->UpdateActor(1, 10), 2);
    actor->SetEnable(false);

    // Registered actors cost 2 a visit: a budget of 1000 reaches 500 of them a frame.
    loader->immediate = false;
    std::vector<Ref<SRPActor>> crowd;
    for (int index = 0; index < 600; ++index) {
        crowd.push_back(MakeActor({0, 0, 5}, 2, "low", false));
    }
    runtime.StepFrame();
    settings->actorSetting.budgetPerFrame = 1000;
    for (const auto& member : crowd) {
        member->AddCullingBounds();
    }
    actors.UpdateActors();
    EXPECT_EQ(actors.UpdateOffset(), 500);
    actors.UpdateActors();
    EXPECT_EQ(actors.UpdateOffset(), 0);
}

TEST_F(ActorLodTest, AFreedSlotIsTheNextTakenLastFreedFirst) {
    const Ref<SRPActor> a = MakeActor({0, 0, 5}, 1);
    const Ref<SRPActor> b = MakeActor({0, 0, 5}, 1);
    const Ref<SRPActor> c = MakeActor({0, 0, 5}, 1);
    a->SetEnable(false);
    c->SetEnable(false);
    EXPECT_EQ(actors.FreeSlotIndices(), (std::vector<int32_t>{0, 2}));
    const Ref<SRPActor> d = MakeActor({0, 0, 5}, 1);
    EXPECT_EQ(actors.ActorList()[2], d);
    a->SetEnable(true);
    EXPECT_EQ(actors.ActorList()[0], a);
    actors.AddActor(*a);  // a second time: ignored
    EXPECT_TRUE(actors.FreeSlotIndices().empty());
    EXPECT_EQ(actors.ActorList().size(), 3u);

    // A destroyed actor leaves its slot.
    Engine::DestroyImmediate(Ref<Engine::GameObject>(&b->GetGameObject()));
    EXPECT_EQ(actors.FreeSlotIndices(), (std::vector<int32_t>{1}));
}

TEST_F(ActorLodTest, FlagLowShowsEveryActorLowWithoutACullingSlotAndTurningLodOffRestoresThem) {
    loader->immediate = true;
    const Ref<SRPActor> nearActor = MakeActor({0, 0, 2}, 3);
    const Ref<SRPActor> farActor = MakeActor({0, 0, 400}, 4, "other");
    Frame(4);
    EXPECT_EQ(Shown(nearActor), high.Get());
    EXPECT_EQ(Shown(farActor)->Name(), "other");

    settings->actorSetting.flag = ActorLodFlag::Low;
    settings->actorSetting.isDirty = true;
    actors.UpdateActors();
    EXPECT_FALSE(settings->actorSetting.isDirty);
    for (const auto& actor : {nearActor, farActor}) {
        EXPECT_FALSE(actor->IsAddedCulling());
        EXPECT_FALSE(actor->IsNearDistance());
    }
    EXPECT_EQ(Shown(nearActor)->Name(), "low");
    EXPECT_EQ(Shown(farActor)->Name(), "other");

    // Off through the quality configuration: the high meshes are back at the next frame and the meshes released.
    settings->actorSetting.useActorLod = false;
    settings->actorSetting.isDirty = true;
    actors.UpdateActors();
    EXPECT_EQ(Shown(nearActor), high.Get());
    EXPECT_EQ(Shown(farActor), high.Get());
    EXPECT_EQ(loader->released, (std::vector<std::string>{"low", "other"}));
    Frame(3);
    EXPECT_EQ(Shown(farActor), high.Get());

    // Back on at Auto: registered again, and the far one goes low once more.
    settings->actorSetting = {};
    settings->actorSetting.isDirty = true;
    Frame(5);
    EXPECT_TRUE(farActor->IsAddedCulling());
    EXPECT_EQ(Shown(farActor)->Name(), "other");
    EXPECT_EQ(Shown(nearActor), high.Get());
}

TEST_F(ActorLodTest, ActorsSharingAKeyLoadItOnceAndReleaseItAfterTheLast) {
    const Ref<SRPActor> a = MakeActor({0, 0, 400}, 9);
    const Ref<SRPActor> b = MakeActor({5, 0, 400}, 9);
    Frame(5);
    EXPECT_EQ(loader->loads.size(), 1u);
    loader->DeliverAll();
    Frame();
    EXPECT_EQ(Shown(a), Shown(b));
    EXPECT_EQ(Shown(a)->Name(), "low");
    EXPECT_EQ(actors.ActorMeshPool()->RefCount(9), 2);

    Engine::DestroyImmediate(Ref<Engine::GameObject>(&a->GetGameObject()));
    EXPECT_TRUE(loader->released.empty());
    b->SetEnable(false);
    EXPECT_EQ(loader->released, (std::vector<std::string>{"low"}));
    EXPECT_EQ(actors.ActorMeshPool()->LoadedCount(), 0u);
}

TEST_F(ActorLodTest, AMeshArrivingAfterItsActorWentIsGivenBackAndTheKeyLoadsAgainLater) {
    const Ref<SRPActor> actor = MakeActor({0, 0, 400}, 5);
    Frame(4);
    ASSERT_EQ(loader->pending.size(), 1u);
    actor->SetEnable(false);
    loader->DeliverAll();
    EXPECT_EQ(loader->released, (std::vector<std::string>{"low"}));
    EXPECT_FALSE(actors.ActorMeshPool()->IsLoading(5));

    actor->SetEnable(true);
    Frame(4);
    EXPECT_EQ(loader->loads.size(), 2u);

    // A failed load leaves the high mesh, and the key is not asked for again while the pool lives.
    loader->Deliver(loader->pending.begin()->first, true);
    Frame(4);
    EXPECT_EQ(Shown(actor), high.Get());
    EXPECT_EQ(loader->loads.size(), 2u);

    // Disposing the module stops what is in flight and gives back what is loaded.
    const Ref<SRPActor> other = MakeActor({0, 0, 400}, 6, "other");
    Frame(4);
    ASSERT_EQ(loader->pending.size(), 1u);
    const int32_t session = loader->pending.begin()->first;
    actors.Dispose();
    EXPECT_EQ(loader->stopped, (std::vector<int32_t>{102, session}));  // the failed key was still loading
    EXPECT_EQ(actors.AssetLoader(), nullptr);
    actors.Initialize();
    EXPECT_EQ(actors.AssetLoader(), loader);
}

TEST_F(ActorLodTest, ForcedMeshesActOnlyWhileTheActorHoldsACullingSlot) {
    loader->immediate = true;
    const Ref<SRPActor> actor = MakeActor({0, 0, 400}, 2);
    actor->SetForceUseLowMesh(true);  // no slot yet: stored only
    EXPECT_EQ(Shown(actor), high.Get());
    EXPECT_EQ(actor->UpdateActor(1, 10), 1 + 1);  // a load, even one answered at once, shows at the next visit
    EXPECT_EQ(actor->UpdateActor(1, 10), 1 + 5);
    EXPECT_EQ(Shown(actor)->Name(), "low");
    actor->SetForceUseLowMesh(false);
    Frame(4);
    EXPECT_FALSE(actor->IsNearDistance());
    EXPECT_EQ(Shown(actor)->Name(), "low");

    // High forced: shown at once; written false again, the low mesh is back before the next visit decides.
    actor->SetForceUseHighMesh(true);
    EXPECT_EQ(Shown(actor), high.Get());
    actor->UpdateActor(1, 10);
    EXPECT_EQ(Shown(actor), high.Get());
    actor->SetForceUseHighMesh(false);
    EXPECT_EQ(Shown(actor)->Name(), "low");

    actor->GetTransform().SetPosition({0, 0, 3});
    Frame(4);
    EXPECT_EQ(Shown(actor), high.Get());
    actor->SetForceUseLowMesh(true);
    EXPECT_EQ(Shown(actor)->Name(), "low");
    actor->UpdateActor(1, 10);
    EXPECT_EQ(Shown(actor)->Name(), "low");
}

TEST_F(ActorLodTest, IncompleteItemsAndMissingLoadersAreLoggedOrSkippedNeverLoaded) {
    loader->immediate = true;
    const Ref<SRPActor> actor = MakeActor({0, 0, 400}, 3, "");
    actor->TryLoadLowMesh(actor->lodItems[0]);
    EXPECT_EQ(TakeLogs("[SrpActor] lod asset missing! body parent:villager"), 1);

    // A renderer at a root has an empty parent name.
    actor->lodItems[0].renderer->GetTransform().SetParent(nullptr);
    actor->TryLoadLowMesh(actor->lodItems[0]);
    EXPECT_EQ(TakeLogs("[SrpActor] lod asset missing! body parent:"), 1);
    EXPECT_TRUE(loader->loads.empty());

    // With no loader nothing is asked and nothing marked as loading.
    actor->lodItems[0].lodAssetName = "low";
    Loaders::Instance().SetLodLoader(nullptr);
    EXPECT_EQ(actors.AssetLoader(), nullptr);
    EXPECT_EQ(actor->TryLoadLowMesh(actor->lodItems[0]), 1);
    EXPECT_FALSE(actors.ActorMeshPool()->IsLoading(3));
    Loaders::Instance().SetLodLoader(loader);
    EXPECT_EQ(actor->TryLoadLowMesh(actor->lodItems[0]), 1);
    EXPECT_EQ(actor->TryLoadLowMesh(actor->lodItems[0]), 5);

    // An item with nothing to switch logs at every switch and keeps its mesh.
    const Ref<SRPActor> bare = MakeActor({0, 0, 400}, 3);
    bare->lodItems[0].meshFilter = nullptr;
    EXPECT_EQ(bare->TryLoadLowMesh(bare->lodItems[0]), 5);
    EXPECT_EQ(TakeLogs("SRPActor UpdateMesh异常 body"), 1);
    bare->SetEnable(false);
    EXPECT_EQ(TakeLogs("SRPActor UpdateMesh异常 body"), 1);

    actors.ActorMeshPool()->RemoveRef(77);
    EXPECT_EQ(TakeLogs("[ActorLodMeshPool] RemoveRef出错 key:77"), 1);
}

}  // namespace
}  // namespace Testing
