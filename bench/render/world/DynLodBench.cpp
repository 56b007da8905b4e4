/*
 * Times the dynamic LOD pass over 2,000 animators and, for comparison, a plain loop that does the
 * parking by hand. Both benchmarks build a fresh scene and warm it up before timing, then move the
 * camera and process the props once per iteration. The pass number drives both the camera position
 * and, in the hand-written loop, the choice between scheduling sizes and completing them, so it
 * must advance by one per iteration. Allocation and parking counters are gathered outside the
 * timed loop.
 */
#include <vector>

#include "assets/loaders/Loaders.h"
#include "engine/animation/AnimationModule.h"
#include "engine/animation/Animator.h"
#include "engine/base/Jobs.h"
#include "engine/base/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/RenderPipeline.h"
#include "engine/object/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "render/core/RenderCoreModule.h"
#include "render/core/pipeline/Cameras.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/pipeline/WexRenderPipelineAsset.h"
#include "render/world/WorldModule.h"
#include "render/world/scene/DynLOD.h"
#include "render/world/scene/LODs.h"
#include "render/world/scene/SRPSceneData.h"
#include "support/Goal.h"

namespace SrpEngine {
namespace {

// Props per row. With the 50 rows of the next constant, x runs from -20 to 19 and z from 5 to 103.
constexpr int kSide = 40;
constexpr int kAnimators = kSide * 50;  ///< 2,000.
// Screen size below which a prop is parked. It feeds both the avatar entry of the LOD scene and
// the test in the hand-written loop, so the two sides share one threshold.
constexpr float kCullSize = 0.08f;

/// The LOD module runs only with a loader; the animators load nothing.
struct NoLoader final : Modules::IAssetLoader {
    int32_t LoadObject(const std::string&, const std::string&, const std::string&, const Engine::TypeInfo&,
                       CallBack) override {
        return 0;
    }
    int32_t LoadObjectAsync(const std::string&, const std::string&, const std::string&, const Engine::TypeInfo&,
                            CallBack) override {
        return 0;
    }
    void ReleaseObject(const Engine::Ref<Engine::Object>&) override {}
    void StopLoad(int32_t) override {}
};

/// 2,000 animated props on a grid in front of a camera that steps back and forth, so that the nearest fifth is
/// parked and brought back by turns.
struct Props {
    // The order matters: types are registered before the assets are created, the pipeline asset
    // and the loader are set before the scene component is activated, and the warm-up runs once
    // all of it is in place.
    Props() : runtime({.frameStep = 0.02}) {
        Engine::Service<Engine::Console>().enabled = false;
        // Both sides compute the sizes in the call that schedules them, so that each pass sees the same ones.
        Engine::Service<Engine::Jobs>().runInline = true;
        Engine::TypeRegistry& types = Engine::Service<Engine::TypeRegistry>();
        Engine::RegisterGraphicsTypes(types);
        Engine::RegisterAnimationTypes(types);
        RegisterRenderCoreTypes(types);
        RegisterWorldTypes(types);
        asset = Engine::Create<WexRenderPipelineAsset>();
        asset->lodSetting = Engine::Create<LodSetting>();
        asset->lodSetting->cpuCullingSetting.minAnimatorCullDistance = 0.0f;
        Engine::Service<Engine::RenderPipelines>().SetAsset(asset);
        Modules::Loaders::Instance().SetLodLoader(std::make_shared<NoLoader>());
        root = Engine::GameObject::Create("Animations");
        back = Engine::GameObject::Create("AnimationsBack");
        back->SetActive(false);
        sceneData = Engine::Create<Modules::SRPSceneData>();
        sceneData->CleanUp();
        data = Engine::Create<DynLOD::DynLODAnimatorSceneData>();
        // One entry serves all props: every value pushed to indexAvatarMap below is 0, the
        // position of this entry.
        data->avatarInfos = {{1, "", 0, kCullSize}};
        // Paths, keys, avatar indices and bounds are parallel lists, where entry N of each
        // describes child N of root. A change to one must be made to all four in the same order.
        for (int index = 0; index < kAnimators; ++index) {
            auto prop = Engine::GameObject::Create("prop", &root->GetTransform());
            // Index 85, for example, is column 5 of row 2 and lands at x = -15, z = 9.
            const Engine::Vector3 at{static_cast<float>(index % kSide) - 20.0f, 0,
                                     5.0f + static_cast<float>(index / kSide) * 2.0f};
            prop->GetTransform().SetPosition(at);
            prop->AddComponent<Engine::Animator>();
            // The path is the prop's child index under root, which holds because the props are
            // created in order and nothing else is parented there. The group number 1 must agree
            // with the 1 given to MakeKey.
            sceneData->transformGroups[1].transformPaths.push_back({{index}});
            data->keyList.push_back(Modules::SRPSceneData::MakeKey(1, index));
            data->indexAvatarMap.push_back(0);
            data->bounds.push_back({at, Engine::Vector3(2.0f)});
        }
        auto cameraObject = Engine::GameObject::Create("camera");
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<Engine::Camera>();
        camera->fieldOfView = 90.0f;
        // The context takes plain pointers to the setting and the camera; the asset and camera
        // members keep both alive for as long as the context is used.
        context.lodSetting = asset->lodSetting.Get();
        context.SetCamera(camera.Get());
        context.isMainCamera = true;
        auto holder = Engine::GameObject::Create("scene");
        // The holder stays inactive until the component has its roots and data, so nothing that
        // runs on activation meets empty fields.
        holder->SetActive(false);
        scene = holder->AddComponent<DynLOD::DynLODAnimatorSRPScene>();
        scene->dynLodAniCullingRoot = root;
        scene->dynLodAniCullingRootBack = back;
        scene->sceneLODsData = data;
        scene->sceneData = sceneData;
        holder->SetActive(true);
        // Six passes put the camera at z = 0, 0, -20, -20, 0, 0, so both positions have been
        // processed and first-time work is done before a caller starts measuring.
        for (int warm = 0; warm < 6; ++warm) {
            Step(warm);
            LOD::LODs::Instance().Execute(ProcessStep::CameraRenderBegin, context);
        }
    }

    // Call this before each Execute. Every position is held for two passes: passes 0 and 1 give z
    // = 0, passes 2 and 3 give z = -20, and pass 4 is back at 0.
    void Step(int pass) {
        // Every other pass, as the screen sizes come every other pass.
        camera->GetTransform().SetPosition({0, 2, pass / 2 % 2 == 0 ? 0.0f : -20.0f});
        // The camera has moved, so values already calculated for its earlier position must not be
        // reused.
        context.calcedFlag = CameraCalcedFlag::None;
    }

    // Declared first, so it is built before the engine objects below and destroyed after them.
    Engine::Runtime runtime;
    Engine::Ref<WexRenderPipelineAsset> asset;
    Engine::Ref<Engine::GameObject> root;
    Engine::Ref<Engine::GameObject> back;
    Engine::Ref<Modules::SRPSceneData> sceneData;
    Engine::Ref<DynLOD::DynLODAnimatorSceneData> data;
    Engine::Ref<DynLOD::DynLODAnimatorSRPScene> scene;
    Engine::Ref<Engine::Camera> camera;
    PipelineContext context{nullptr};
};

void DynLodPasses(benchmark::State& state) {
    Props props;
    int pass = 0;
    // Read after the scene is built, so that set-up and warm-up allocations stay out of the count.
    const uint64_t allocations = Bench::AllocationCount();
    for (auto _ : state) {
        props.Step(pass++);
        LOD::LODs::Instance().Execute(ProcessStep::CameraRenderBegin, props.context);
    }
    state.counters["allocations per pass"] =
        static_cast<double>(Bench::AllocationCount() - allocations) / static_cast<double>(std::max(pass, 1));
    // How many are parked after each of four more passes: the nearest fifth goes and comes.
    int parked[4] = {};
    // Four passes make one full camera cycle, so both positions are sampled wherever the timed
    // loop stopped. Which counter shows which position depends on the iteration count.
    for (int& count : parked) {
        props.Step(pass++);
        LOD::LODs::Instance().Execute(ProcessStep::CameraRenderBegin, props.context);
        count = props.back->GetTransform().ChildCount();
    }
    state.counters["parked 1"] = parked[0];
    state.counters["parked 2"] = parked[1];
    state.counters["parked 3"] = parked[2];
    state.counters["parked 4"] = parked[3];
}

/// The same sizes computed on the worker threads from the same boxes every other pass, as the culling's double
/// buffer does, and the same moves between the roots with their culling modes.
void HandWrittenParking(benchmark::State& state) {
    Props props;
    const auto& animators = props.scene->Culling()->Animators();
    // Plain pointers gathered once, outside the timed loop; the props keep the animators alive.
    // Entry N must belong to bounds entry N, since sizes is read with the same index.
    std::vector<Engine::Animator*> list;
    for (const auto& entry : animators) {
        list.push_back(entry.animator.Get());
    }
    const std::vector<LOD::SceneLodCulling::CullingBounds>& bounds = props.data->bounds;
    std::vector<float> sizes(bounds.size(), 0.0f);
    Engine::Transform& shown = props.root->GetTransform();
    Engine::Transform& parked = props.back->GetTransform();
    LOD::SceneLODCullingCPU::ScreenSizeParams params;
    Engine::Job job;
    int pass = 0;
    for (auto _ : state) {
        props.Step(pass);
        // Even passes compute new sizes and odd passes reuse them, which matches a camera that
        // moves only on even passes.
        if (pass++ % 2 == 0) {
            params.cameraVPMatrix = Cameras::GetCpuVpMatrix(props.context);
            params.planes = Cameras::GetFrustumPlanes(props.context);
            params.cameraPos = props.camera->GetTransform().Position();
            params.fov = props.camera->fieldOfView;
            // The lambda captures by reference, so sizes, bounds and params must outlive the job.
            // The loop below reads sizes in this same pass, which relies on runInline having
            // finished the work inside this call.
            job.Schedule(bounds.size(), 64, [&](size_t begin, size_t end) {
                for (size_t index = begin; index < end; ++index) {
                    sizes[index] = DynLOD::DynLODAnimatorCullingCpu::ScreenSize(bounds[index], params);
                }
            });
        } else {
            job.Complete();
        }
        for (size_t index = 0; index < list.size(); ++index) {
            const float x = sizes[index];
            // A negative size parks the prop, and so does one under the threshold: -1 and 0.05
            // park, while 0.08 itself stays shown because the comparison is strict.
            const bool park = x < 0.0f || (x < 2.0f && x < kCullSize);
            Engine::Transform& transform = list[index]->GetTransform();
            Engine::Transform& target = park ? parked : shown;
            // Only props whose side has changed are moved; the rest cost one comparison.
            if (transform.Parent() != &target) {
                // Read before the move and written back after it, so the prop has the same local
                // position under either root, whatever reparenting does to it.
                const Engine::Vector3 local = transform.LocalPosition();
                transform.SetParent(Engine::Ref<Engine::Transform>(&target));
                transform.SetLocalPosition(local);
                list[index]->cullingMode = park ? Engine::AnimatorCullingMode::CullCompletely
                                                : Engine::AnimatorCullingMode::CullUpdateTransforms;
            }
        }
    }
    // If the run ended on an even pass, its job was never completed; this does so before the
    // captured locals go away.
    job.Complete();
}

const Bench::Goal kDynLod("Dynamic LOD of 2,000 animators against a hand-written loop of the same sizes and moves",
                          DynLodPasses, HandWrittenParking, 1.5);
// The counter is looked up by its text, which must stay equal to the key set in DynLodPasses.
const Bench::CounterGoal kNoAllocation("A dynamic-LOD pass allocates nothing", DynLodPasses, "allocations per pass",
                                       0.0);

}  // namespace
}  // namespace SrpEngine
