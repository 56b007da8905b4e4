#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "engine/base/Jobs.h"
#include "engine/base/Log.h"
#include "engine/object/TypeRegistry.h"
#include "engine/scene/Runtime.h"
#include "render/core/RenderCoreModule.h"
#include "render/core/modules/ModulesSetting.h"
#include "render/core/pipeline/Cameras.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/world/culling/BoundsCullings.h"
#include "render/world/culling/CPUCullingUtility.h"
#include "support/Goal.h"

namespace SrpEngine {
namespace {

constexpr int kSlots = 5000;
constexpr size_t kItemsPerBatch = 32;  ///< As the client's job hands them out.

/// Counts the visibility changes that it is told of.
struct Observer final : IBoundsCullingObserver {
    int OnCullingInvoke(bool /*active*/, int /*param*/) override {
        ++changes;
        return 0;
    }
    int64_t changes = 0;
};

/// 5,000 boxes scattered around a camera at the origin, with the budget large enough for one walk a cycle.
struct Boxes {
    Boxes() : runtime({.frameStep = 0.02}) {
        Engine::Service<Engine::Console>().enabled = false;
        RegisterRenderCoreTypes(Engine::Service<Engine::TypeRegistry>());
        settings = Engine::Create<Modules::ModulesSetting>();
        settings->boundsCPUCulling.budgetPerFrame = kSlots * 2;
        context.modulesSetting = settings.Get();
        context.isMainCamera = true;
        Cameras::SetCameraCullingPosition({0, 0, 0}, true);
        std::mt19937 random(3);
        std::uniform_real_distribution<float> place(-300.0f, 300.0f);
        std::uniform_real_distribution<float> size(0.1f, 4.0f);
        for (int slot = 0; slot < kSlots; ++slot) {
            boxes.emplace_back(Engine::Vector3(place(random), place(random), place(random)),
                               Engine::Vector3(size(random)));
        }
    }

    Engine::Runtime runtime;
    Engine::Ref<Modules::ModulesSetting> settings;
    PipelineContext context{nullptr};
    std::vector<std::pair<Engine::Vector3, Engine::Vector3>> boxes;
    Observer observer;
};

/// 5,000 registered slots, a few cycles in so that the containers have their size.
template <bool kTimeTheJob>
void Cycles(benchmark::State& state) {
    Boxes scene;
    auto& cullings = Modules::BoundsCullings::Instance();
    for (int slot = 0; slot < kSlots; ++slot) {
        const auto& [center, extents] = scene.boxes[static_cast<size_t>(slot)];
        cullings.AddCullingBounds(center, extents, 20.0f, 0.02f, &scene.observer, slot, true);
    }
    for (int warm = 0; warm < 4; ++warm) {
        cullings.Execute(ProcessStep::CamerRenderEnd, scene.context);
    }
    const uint64_t allocations = Bench::AllocationCount();
    int64_t cycles = 0;
    for (auto _ : state) {
        cullings.Execute(ProcessStep::CamerRenderEnd, scene.context);
        if (!kTimeTheJob) {
            state.PauseTiming();
        }
        while (!cullings.IsJobsCompleted()) {
            std::this_thread::yield();
        }
        if (!kTimeTheJob) {
            state.ResumeTiming();
        }
        ++cycles;
    }
    state.counters["allocations per cycle"] =
        static_cast<double>(Bench::AllocationCount() - allocations) / static_cast<double>(std::max<int64_t>(cycles, 1));
    benchmark::DoNotOptimize(scene.observer.changes);
}

/// What a frame pays: the last job's results applied, every slot visited and the next job scheduled, while the job
/// itself runs beside the rest of the frame.
void MainThreadShare(benchmark::State& state) {
    Cycles<false>(state);
}

/// A whole cycle, waiting for the job on the worker threads.
void WholeCycle(benchmark::State& state) {
    Cycles<true>(state);
}

/// The same test over the same boxes as a job on the same worker threads, its last results applied on the main
/// thread, telling the observer of changes; timed as the cycles above are.
template <bool kTimeTheJob>
void JobAndApplyLoop(benchmark::State& state) {
    Boxes scene;
    std::vector<int32_t> visible(kSlots, 1);
    std::vector<int32_t> results(kSlots, 1);
    Engine::Job job;
    bool scheduled = false;
    for (auto _ : state) {
        if (scheduled) {
            job.Complete();
            for (size_t slot = 0; slot < results.size(); ++slot) {
                if (results[slot] != visible[slot]) {
                    visible[slot] = results[slot];
                    scene.observer.OnCullingInvoke(results[slot] != 0, static_cast<int>(slot));
                }
            }
        }
        const Engine::Vector3 camera = Cameras::cameraCullingPosition();
        const float halfFovTan = Culling::CPUCullingUtility::HalfFovTan(60.0f);
        job.Schedule(results.size(), kItemsPerBatch, [&scene, &results, camera, halfFovTan](size_t begin, size_t end) {
            for (size_t slot = begin; slot < end; ++slot) {
                const auto& [center, extents] = scene.boxes[slot];
                const Engine::Vector3 offset = center - camera;
                const bool shown =
                    glm::dot(offset, offset) <= 400.0f ||
                    Culling::CPUCullingUtility::CalucRelativeHeightByTan(camera, halfFovTan, center, extents) > 0.02f;
                results[slot] = shown ? 1 : 0;
            }
        });
        scheduled = true;
        if (!kTimeTheJob) {
            state.PauseTiming();
        }
        while (!job.IsCompleted()) {
            std::this_thread::yield();
        }
        if (!kTimeTheJob) {
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(scene.observer.changes);
}

void BaselineMainThreadShare(benchmark::State& state) {
    JobAndApplyLoop<false>(state);
}

void BaselineWholeCycle(benchmark::State& state) {
    JobAndApplyLoop<true>(state);
}

const Bench::Goal kShare(
    "Bounds culling of 5,000 slots on the main thread against the same test as a job, on the main thread",
    MainThreadShare, BaselineMainThreadShare, 2.0);
const Bench::Goal kWhole("A whole bounds-culling cycle of 5,000 slots with its job against the same test as a job",
                         WholeCycle, BaselineWholeCycle, 2.0);
const Bench::CounterGoal kNoAllocation("A bounds-culling cycle of 5,000 slots allocates nothing", MainThreadShare,
                                       "allocations per cycle", 0.0);

}  // namespace
}  // namespace SrpEngine
