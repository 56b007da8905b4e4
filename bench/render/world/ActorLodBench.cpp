/*
 * Times one frame of mesh switching for 500 actors, 25 of which change side before each update,
 * against a flat loop that sets the bounds and the meshes directly. Both benchmarks build the same
 * crowd, whose constructor installs the settings and the loader, creates the actors and runs the
 * warm-up updates before any timing starts. Each iteration then flips a slice of the actors and
 * runs either the actor module's update or the hand-written loop. The modules are singletons, so
 * the crowd and the timed code meet through that shared state rather than through arguments.
 */
#include <memory>
#include <vector>

#include "assets/loaders/IAssetLoader.h"
#include "assets/loaders/Loaders.h"
#include "engine/base/Jobs.h"
#include "engine/base/Log.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/RenderPipeline.h"
#include "engine/object/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "render/core/RenderCoreModule.h"
#include "render/core/pipeline/WexRenderPipelineAsset.h"
#include "render/world/WorldModule.h"
#include "render/world/culling/Actors.h"
#include "render/world/culling/BoundsCullings.h"
#include "support/Goal.h"

namespace SrpEngine {
namespace {

constexpr int kActors = 500;
// 500 / 20 = 25. It divides kActors exactly, which Flip relies on to keep its slice inside the
// array.
constexpr int kSwitching = kActors / 20;  ///< 5% a frame.

/// Hands out one mesh at once for every load.
struct InstantLoader final : Modules::IAssetLoader {
    int32_t LoadObject(const std::string&, const std::string&, const std::string&, const Engine::TypeInfo&,
                       CallBack callBack) override {
        // The callback runs before this function returns, so the caller has the mesh before it
        // sees the id. No load is ever pending, which is why StopLoad can be empty and one id can
        // serve them all.
        callBack(low);
        return 1;
    }
    int32_t LoadObjectAsync(const std::string& bundle, const std::string& asset, const std::string& sub,
                            const Engine::TypeInfo& type, CallBack callBack) override {
        return LoadObject(bundle, asset, sub, type, std::move(callBack));
    }
    void ReleaseObject(const Engine::Ref<Engine::Object>&) override {}
    void StopLoad(int32_t) override {}
    Engine::Ref<Engine::Mesh> low = Engine::Create<Engine::Mesh>();
};

/// 500 actors of one mesh each, registered with the bounds culling and the actor module, their low mesh pooled.
struct Crowd {
    Crowd() : runtime({.frameStep = 0.02}) {
        Engine::Service<Engine::Console>().enabled = false;
        Engine::TypeRegistry& types = Engine::Service<Engine::TypeRegistry>();
        Engine::RegisterGraphicsTypes(types);
        RegisterRenderCoreTypes(types);
        RegisterWorldTypes(types);
        asset = Engine::Create<WexRenderPipelineAsset>();
        asset->modulesSetting = Engine::Create<Modules::ModulesSetting>();
        // Comes to 500 * 2 + 25 * 5 = 1125, and follows both constants when either is changed.
        asset->modulesSetting->actorSetting.budgetPerFrame = kActors * 2 + kSwitching * 5;
        Engine::Service<Engine::RenderPipelines>().SetAsset(asset);
        Modules::Loaders::Instance().SetLodLoader(loader);
        high = Engine::Create<Engine::Mesh>();
        high->SetBounds({Engine::Vector3(0.0f), Engine::Vector3(1.0f)});
        for (int index = 0; index < kActors; ++index) {
            auto object = Engine::GameObject::Create("actor");
            // Kept inactive until its LOD item is filled in, so the actor is never active with an
            // empty list.
            object->SetActive(false);
            // A grid of 25 to a row, 4 units apart: index 26 lands at x = 4, z = 4.
            object->GetTransform().SetPosition(
                {static_cast<float>(index % 25) * 4, 0, static_cast<float>(index / 25) * 4});
            auto filter = object->AddComponent<Engine::MeshFilter>();
            filter->SetSharedMesh(high);
            auto renderer = object->AddComponent<Engine::MeshRenderer>();
            auto actor = object->AddComponent<Modules::SRPActor>();
            actor->lodItems.push_back({.renderer = Engine::Ref<Engine::Renderer>(renderer.Get()),
                                       .meshFilter = filter,
                                       .screenSize = 0.1f,
                                       .lodBundleName = "b",
                                       .lodAssetName = "a",
                                       .lodSubAssetName = "s",
                                       .key = 1});
            object->SetActive(true);
            actors.push_back(actor);
            filters.push_back(filter);
        }
        runtime.StepFrame();
        // Registered, and every low mesh pooled.
        for (int warm = 0; warm < 3; ++warm) {
            for (const auto& actor : actors) {
                actor->OnCullingInvoke(false, 0);
            }
            Modules::Actors::Instance().UpdateActors();
        }
        // Brings every actor back to the near side, the state that FlatLoop assumes when it starts
        // with all its low flags false.
        for (const auto& actor : actors) {
            actor->OnCullingInvoke(true, 0);
        }
        Modules::Actors::Instance().UpdateActors();
    }

    /// The 5% that change side this frame.
    void Flip(int frame) {
        // Frame 19 starts at 475 and ends at 499, and frame 20 wraps to 0. Each actor therefore
        // changes side once every 20 frames.
        const int first = (frame * kSwitching) % kActors;
        for (int index = first; index < first + kSwitching; ++index) {
            Modules::SRPActor& actor = *actors[static_cast<size_t>(index)];
            actor.OnCullingInvoke(!actor.IsNearDistance(), 0);
        }
    }

    // Declared first so that it is constructed before the loader creates its mesh and destroyed
    // after all the references below.
    Engine::Runtime runtime;
    std::shared_ptr<InstantLoader> loader = std::make_shared<InstantLoader>();
    Engine::Ref<WexRenderPipelineAsset> asset;
    Engine::Ref<Engine::Mesh> high;
    std::vector<Engine::Ref<Modules::SRPActor>> actors;
    std::vector<Engine::Ref<Engine::MeshFilter>> filters;
};

void ActorFrames(benchmark::State& state) {
    Crowd crowd;
    Modules::Actors& module = Modules::Actors::Instance();
    int frame = 0;
    // Read after the crowd is built, so its set-up allocations are not counted.
    const uint64_t allocations = Bench::AllocationCount();
    // The flip is the bounds culling's verdict, the same on both sides.
    for (auto _ : state) {
        crowd.Flip(frame++);
        module.UpdateActors();
    }
    // The max avoids dividing by zero when no iteration has run.
    state.counters["allocations per frame"] =
        static_cast<double>(Bench::AllocationCount() - allocations) / static_cast<double>(std::max(frame, 1));
}

/// The same boxes updated in the bounds culling and the same meshes set, in a flat loop.
void FlatLoop(benchmark::State& state) {
    Crowd crowd;
    Modules::BoundsCullings& cullings = Modules::BoundsCullings::Instance();
    std::vector<bool> low(kActors, false);
    int frame = 0;
    for (auto _ : state) {
        crowd.Flip(frame++);
        for (size_t index = 0; index < crowd.actors.size(); ++index) {
            const Modules::SRPActor& actor = *crowd.actors[index];
            cullings.UpdateCullingBounds(actor.CullingId(), actor.GetTransform().Position() + actor.Offset(),
                                         actor.BoundsExtents(), 10.0f, actor.ScreenSize());
            const bool wantLow = !actor.IsNearDistance();
            // Bounds are updated for all 500 actors, but a mesh is set only where the wanted side
            // differs from the one last set, about 25 times a frame.
            if (wantLow != low[index]) {
                low[index] = wantLow;
                crowd.filters[index]->SetSharedMesh(wantLow ? crowd.loader->low : crowd.high);
            }
        }
    }
}

const Bench::Goal kActorLod(
    "Actor LOD of 500 actors a frame, 5% switching mesh, against a flat loop of the same updates", ActorFrames,
    FlatLoop, 1.3);
// The counter name must match the key that ActorFrames writes, letter for letter.
const Bench::CounterGoal kNoAllocation("A frame of actor LOD allocates nothing", ActorFrames, "allocations per frame",
                                       0.0);

}  // namespace
}  // namespace SrpEngine
