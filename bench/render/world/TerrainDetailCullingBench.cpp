/*
 * Times CPU culling and batching of a dense grid of detail points and sets it against a
 * hand-written job plus copy loop. Both benchmarks build a Field, which spawns the points, makes a
 * renderer for them and holds the cull settings, and both turn the view between iterations. The
 * first goes through the terrain data's cullings and then reads the renderer's batches; the second
 * borrows the Field's points, matrices and extents and runs the cull test itself. The goals at the
 * end register during static initialisation, before main runs.
 */
#include <cmath>
#include <memory>
#include <vector>

#include "engine/base/Jobs.h"
#include "engine/base/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/object/TypeRegistry.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "render/core/RenderCoreModule.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/pipeline/TerrainSetting.h"
#include "render/world/WorldModule.h"
#include "render/world/detail/TerrainDetailCullings.h"
#include "render/world/detail/TerrainDetailObj.h"
#include "render/world/detail/TerrainDetailRendererCPU.h"
#include "render/world/terrain/SRPTerrainData.h"
#include "support/Goal.h"

namespace SrpEngine::Terrain {
namespace {

constexpr int kSide = 448;              ///< Points a side, one a metre: 200,704 in all.
constexpr size_t kPointsPerBatch = 32;  ///< As the client's job hands them out.

/// Planes of a camera at the origin looking along +z or along +x with a 90 degree view.
std::array<Engine::Vector4, 6> Planes(bool alongX) {
    // The sine and cosine of 45 degrees, which keeps the side normals at unit length. Normals
    // point into the view: for the point (10, 0, 5) the second plane gives (5 - 10) * s = -3.5, so
    // it lies outside.
    const float s = 0.70710678f;
    std::array<Engine::Vector4, 6> planes{{
        {s, 0, s, 0},
        {-s, 0, s, 0},
        {0, s, s, 0},
        {0, -s, s, 0},
        {0, 0, 1, -0.1f},
        {0, 0, -1, 1000},
    }};
    // Turns the normals a quarter about the y axis: the near plane (0, 0, 1, -0.1) becomes (1, 0,
    // 0, -0.1). The fourth component stays, because the turn is about the origin and leaves
    // distances from it unchanged.
    if (alongX) {
        for (Engine::Vector4& plane : planes) {
            plane = {plane.z, plane.y, -plane.x, plane.w};
        }
    }
    return planes;
}

/// A grass field of 200,000 points around a camera at its centre whose view and reach take about a fifth of them,
/// drawn by the CPU instanced renderer.
struct Field {
    Field() : runtime({.frameStep = 0.02}) {
        Engine::Service<Engine::Console>().enabled = false;
        Engine::TypeRegistry& types = Engine::Service<Engine::TypeRegistry>();
        Engine::RegisterGraphicsTypes(types);
        RegisterRenderCoreTypes(types);
        RegisterWorldTypes(types);
        terrainSetting = Engine::Create<TerrainSetting>();
        // Just under the field's half side of 224, so the reach ends inside the grid. A quarter of
        // a disc of radius 220 holds about 38,000 points at one per square metre, or 19 percent of
        // the field.
        cpu.densityCulling.distance.max = 220.0f;
        cpu.isSync = true;
        terrainSetting->detail.cpuSetting = cpu;
        terrainData = Engine::Create<SRPTerrainData>();
        terrainData->terrainDetailCullings->Initialize();

        auto mesh = Engine::Create<Engine::Mesh>();
        mesh->SetVertices({{-0.1f, 0, 0}, {0.1f, 0, 0}, {0, 1, 0}});
        mesh->SetTriangles({0, 1, 2}, 0);
        Engine::GameObject& prefab = Engine::GameObject::CreateTemplate("blade");
        prefab.AddComponent<Engine::MeshFilter>()->SetSharedMesh(mesh);
        prefab.AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(Engine::Create<Engine::Material>());
        detail = std::make_unique<TerrainDetailObj>();
        detail->prefab = &prefab;
        // Row by row, so a point's index is z * 448 + x, with both coordinates running from -224
        // to 223.
        for (int z = 0; z < kSide; ++z) {
            for (int x = 0; x < kSide; ++x) {
                detail->positions.emplace_back(static_cast<float>(x - kSide / 2), 0.0f,
                                               static_cast<float>(z - kSide / 2));
            }
        }
        // These arrays run parallel to the positions and need one entry for each point.
        detail->rotaionsOffsetY.assign(detail->positions.size(), 0.0f);
        detail->scales.assign(detail->positions.size(), 1.0f);
        detail->flags.assign(detail->positions.size(), 0u);
        detail->Spawn({0, 0, 0}, {-kSide / 2.0f, -kSide / 2.0f, kSide, kSide}, false, terrainData.Get());
        detail->DelSpawn();

        auto cameraObject = Engine::GameObject::Create("camera");
        cameraObject->SetTag("MainCamera");
        context.SetCamera(cameraObject->AddComponent<Engine::Camera>().Get());
        context.terrainSetting = terrainSetting.Get();
        // The renderer is given the detail by reference, so it is made once the points are
        // spawned, and Prepare follows once the context has its camera and terrain setting.
        renderer = std::make_unique<TerrainDetailRendererCPU>(*detail, terrainData.Get());
        renderer->Prepare(context);
    }

    /// One frame's culling and batching, the view turning a quarter each frame so that every point changes.
    void Frame() {
        // The flag starts false, so the first frame looks along +x. The two views meet only at
        // their common edge, so points seen in one frame are hidden in the next.
        alongX = !alongX;
        terrainData->terrainDetailCullings->Culling(cpu, {0, 1, 0}, Planes(alongX), 90.0f);
    }

    // Declared first so that it is built before the constructor's body uses the services, and
    // destroyed after the other members.
    Engine::Runtime runtime;
    Engine::Ref<TerrainSetting> terrainSetting;
    Engine::Ref<SRPTerrainData> terrainData;
    // Has to stay above the renderer, which was built on a reference to it: members are destroyed
    // in reverse order, so the renderer goes first.
    std::unique_ptr<TerrainDetailObj> detail;
    std::unique_ptr<TerrainDetailRendererCPU> renderer;
    DetailSetting::CpuSetting cpu;
    PipelineContext context{nullptr};
    bool alongX = false;
};

void CullingAndBatching(benchmark::State& state) {
    Field field;
    // Four frames show each view twice, so buffers that grow on first use have done so before the
    // allocation count is read.
    for (int warm = 0; warm < 4; ++warm) {
        field.Frame();
    }
    const uint64_t allocations = Bench::AllocationCount();
    int64_t frames = 0;
    int64_t visible = 0;
    for (auto _ : state) {
        field.Frame();
        // Adds up the counts of the batches rather than visiting points, which keeps this tally
        // small beside the work being timed.
        for (int32_t batch = 0; batch < field.renderer->DrawBatchCount(); ++batch) {
            visible += field.renderer->BatchItems()[static_cast<size_t>(batch)].count;
        }
        ++frames;
    }
    state.counters["allocations per frame"] =
        static_cast<double>(Bench::AllocationCount() - allocations) / static_cast<double>(std::max<int64_t>(frames, 1));
    state.counters["visible share"] =
        static_cast<double>(visible) / static_cast<double>(frames) / static_cast<double>(kSide * kSide);
}

/// The same test over the same points as a job on the same worker threads, then one loop on the main thread that
/// copies each visible point's matrix.
void JobAndCopyLoop(benchmark::State& state) {
    Field field;
    const std::vector<Engine::Matrix4x4>& matrices = field.renderer->ObjToWorldMatrixs();
    const std::vector<Engine::Vector3>& points = field.detail->PositionsWS();
    // The previous result of each point, fed back into the next test. An x above zero counts as
    // visible, so all points start hidden.
    std::vector<DetailCullResult> last(points.size(), DetailCullResult(0.0f));
    // Sized for every point being visible, so the copy loop has no need to grow it.
    std::vector<Engine::Matrix4x4> visible(points.size());
    const Engine::Vector3 extents = field.renderer->BoundsExtents();
    Engine::Job job;
    bool alongX = false;
    for (auto _ : state) {
        alongX = !alongX;
        const auto test = TerrainDetailCullings::CullJob::From(field.cpu, {0, 1, 0}, Planes(alongX), 90.0f);
        // Ranges do not overlap and each call writes only its own entries of `last`, so the
        // workers need no lock.
        job.Schedule(points.size(), kPointsPerBatch, [&](size_t begin, size_t end) {
            for (size_t point = begin; point < end; ++point) {
                last[point] = test.Execute(DetailInfo{0, points[point], extents}, last[point]);
            }
        });
        // The lambda refers to locals of this iteration and the loop below reads `last`, so the
        // job has to finish here.
        job.Complete();
        size_t count = 0;
        for (size_t point = 0; point < points.size(); ++point) {
            if (last[point].x > 0.0f) {
                // Packs the visible matrices to the front in point order: if only points 0 and 3
                // are visible, they land in slots 0 and 1.
                visible[count++] = matrices[point];
            }
        }
        benchmark::DoNotOptimize(visible.data());
        benchmark::DoNotOptimize(count);
    }
}

const Bench::Goal kCulling(
    "CPU culling and batching of 200,000 detail points, a fifth visible, against the same test as a job and a copy "
    "loop",
    CullingAndBatching, JobAndCopyLoop, 1.0);
const Bench::CounterGoal kNoAllocation("CPU culling and batching of 200,000 detail points allocates nothing",
                                       CullingAndBatching, "allocations per frame", 0.0);

}  // namespace
}  // namespace SrpEngine::Terrain
