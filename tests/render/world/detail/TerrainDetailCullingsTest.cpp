/*
 * Feeds hand-made points to the detail culling and records what reaches the observers, covering
 * visibility, level codes, the delivery budget, slot reuse and worker jobs. A call to Cull hands
 * out the results at hand and then may start a job, so what a job finds reaches an observer at a
 * later call. In a result, x is visibility (-1 before the first job, then 0 or 1), y is mesh level
 * x 3 + shader level, and z is 1 when the result changed. The fixture runs jobs inline; a test
 * that needs real workers turns that off itself.
 */
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Jobs.h"
#include "engine/base/Service.h"
#include "render/world/detail/TerrainDetailCullings.h"
#include "support/EngineTest.h"

namespace Testing {
namespace {

using Engine::Vector3;
using Engine::Vector4;
using SrpEngine::DetailSetting;
using SrpEngine::Terrain::DetailCullResult;
using SrpEngine::Terrain::DetailInfo;
using SrpEngine::Terrain::ITerrainDetailObserver;
using SrpEngine::Terrain::TerrainDetailCullings;

/// Planes of a camera at the origin looking along +z with a 90 degree view: left, right, bottom, top, near, far.
const std::array<Vector4, 6> kPlanes{{
    {0.70710678f, 0, 0.70710678f, 0},
    {-0.70710678f, 0, 0.70710678f, 0},
    {0, 0.70710678f, 0.70710678f, 0},
    {0, -0.70710678f, 0.70710678f, 0},
    {0, 0, 1, -0.1f},
    {0, 0, -1, 1000},
}};

/// Keeps every delivery and costs what it is told.
struct Observer final : ITerrainDetailObserver {
    // The slice is copied, so last can be read after the call and starts at index 0 whatever the
    // offset. The returned cost is charged against the delivery budget.
    int32_t OnCullingInvoke(std::span<const DetailCullResult> results, int32_t offset, int32_t length) override {
        last.assign(results.begin() + offset, results.begin() + offset + length);
        ++calls;
        return cost;
    }
    std::vector<DetailCullResult> last;
    int calls = 0;
    int32_t cost = 1;
};

class TerrainDetailCullingsTest : public EngineTest {
protected:
    TerrainDetailCullingsTest() {
        // A job finishes inside the call that starts it, so the next Cull finds its results ready.
        Engine::Service<Engine::Jobs>().runInline = true;
        cullings.Initialize();
        cpu.isSync = true;
    }

    void Cull() { cullings.Culling(cpu, {0, 0, 0}, kPlanes, 90.0f); }

    TerrainDetailCullings cullings;
    DetailSetting::CpuSetting cpu;
};

TEST_F(TerrainDetailCullingsTest, JobDecidesVisibilityAndLodOfEachPoint) {
    // The limit itself is out of range: z = 250 may pass, z = 256 must not.
    cpu.densityCulling.distance.max = 256.0f;
    const Vector3 small{0.1f, 0.1f, 0.1f};
    // In view near and large, in view far and tiny, behind the camera, and at exactly the far distance.
    const std::vector<Vector3> points{{0, 0, 5}, {0, 0, 250}, {0, 0, -5}, {0, 0, 256}};
    // Past the first LOD distance but still large on screen: level 1 by distance alone.
    const std::vector<Vector3> big{{0, 0, 250}};
    Observer observer;
    Observer bigObserver;
    cullings.AddDetailCulling(points, {2, 2, 2}, observer);
    cullings.AddDetailCulling(big, {60, 60, 60}, bigObserver);
    Cull();  // Hands out the fresh results and starts the first job.
    ASSERT_EQ(observer.last.size(), 4u);
    for (const DetailCullResult& result : observer.last) {
        EXPECT_EQ(result, DetailCullResult(-1, 0, 1));
    }
    Cull();
    EXPECT_EQ(observer.last[0], DetailCullResult(1, 0, 1));
    EXPECT_EQ(observer.last[1], DetailCullResult(1, 8, 1)) << "a relative height of 0.1 or less is level 2";
    EXPECT_EQ(bigObserver.last[0], DetailCullResult(1, 4, 1)) << "mesh level 1 x 3 + shader level 1";
    EXPECT_EQ(observer.last[2], DetailCullResult(0, 8, 1));
    EXPECT_EQ(observer.last[3], DetailCullResult(0, 8, 1));
    // The second job found the same x and y as the first, so only z falls to 0.
    Cull();
    EXPECT_EQ(observer.last[0], DetailCullResult(1, 0, 0)) << "nothing changed";
    EXPECT_EQ(observer.last[2], DetailCullResult(0, 8, 0));

    // Execute takes the point's previous result as second argument and sets z by comparing: {1, 0,
    // 0} for a point that is now hidden gives x = 0 and z = 1.
    TerrainDetailCullings::CullJob job = TerrainDetailCullings::CullJob::From(cpu, {0, 0, 0}, kPlanes, 90.0f);
    job.useSizeCull = true;
    // The size test applies only beyond this distance, so the same 0.1 m box is hidden at 100 and
    // kept at 5.
    job.cullingNear = 10.0f;
    job.cullSize = 0.01f;
    const DetailCullResult far = job.Execute(DetailInfo{0, {0, 0, 100}, small}, {1, 0, 0});
    EXPECT_EQ(far.x, 0.0f) << "small beyond the near distance";
    EXPECT_EQ(far.z, 1.0f);
    EXPECT_EQ(job.Execute(DetailInfo{0, {0, 0, 5}, small}, {1, 8, 0}).x, 1.0f) << "small but near";
}

TEST_F(TerrainDetailCullingsTest, DeliveryKeepsToTheBudgetAndServesOneGroupAtLeast) {
    cpu.isSync = false;
    // The first group, at cost 1, already overruns a budget of 0. It is served all the same, or no
    // group would ever get its results.
    cpu.maxStrideCost = 0;
    const std::vector<Vector3> points{{0, 0, 5}};
    Observer first;
    Observer second;
    cullings.AddDetailCulling(points, {2, 2, 2}, first);
    cullings.AddDetailCulling(points, {2, 2, 2}, second);
    Cull();
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 0) << "the budget is spent after one group";
    EXPECT_EQ(cullings.UpdateGroupOffset(), 1);
    // Serving the last group wraps the offset and starts a job, so the third call brings the first
    // observer its culled result.
    Cull();
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(cullings.UpdateGroupOffset(), 0) << "wrapped, and the next job is under way";
    Cull();
    EXPECT_EQ(first.calls, 2);
    EXPECT_EQ(first.last[0], DetailCullResult(1, 0, 1));
}

TEST_F(TerrainDetailCullingsTest, RemovedSlotsAreReusedAndTheListsRebuilt) {
    const std::vector<Vector3> three{{0, 0, 5}, {0, 0, 6}, {0, 0, 7}};
    const std::vector<Vector3> one{{0, 0, 8}};
    Observer a;
    Observer b;
    Observer c;
    // Slot 0 covers results 0 to 2, slot 1 covers result 3.
    EXPECT_EQ(cullings.AddDetailCulling(three, {2, 2, 2}, a), 0);
    EXPECT_EQ(cullings.AddDetailCulling(one, {2, 2, 2}, b), 1);
    Cull();
    Cull();
    cullings.RemoveDetailCulling(0);
    // Removing a slot twice, or one that was not given out, must change nothing. A slot freed
    // twice could otherwise be handed to two groups.
    cullings.RemoveDetailCulling(0);
    cullings.RemoveDetailCulling(7);
    EXPECT_TRUE(cullings.IsDirty());
    EXPECT_EQ(cullings.AddDetailCulling(one, {2, 2, 2}, c), 0) << "the freed slot";
    Cull();
    EXPECT_EQ(cullings.Results().size(), 2u);
    // Slot 0 now holds one point instead of three, so the second group moves from offset 3 to 1.
    EXPECT_EQ(cullings.CullingGroups()[1].offset, 1);
    EXPECT_EQ(c.last.size(), 1u);
    EXPECT_EQ(a.calls, 2) << "a removed group hears nothing more";
}

TEST_F(TerrainDetailCullingsTest, NothingRunsWithoutPointsOrAfterDisposal) {
    Cull();
    EXPECT_TRUE(cullings.Results().empty());
    const std::vector<Vector3> points{{0, 0, 5}};
    Observer observer;
    cullings.AddDetailCulling(points, {2, 2, 2}, observer);
    // Disposed before the first Cull, so not even the fresh results may be delivered.
    cullings.Dispose();
    Cull();
    EXPECT_EQ(observer.calls, 0);
}

TEST_F(TerrainDetailCullingsTest, JobOnTheWorkersDeliversAtALaterCall) {
    Engine::Service<Engine::Jobs>().runInline = false;
    cpu.isSync = false;
    cpu.maxStrideCost = 100;
    std::vector<Vector3> points(20000, Vector3(0, 0, 5));
    Observer observer;
    cullings.AddDetailCulling(points, {2, 2, 2}, observer);
    Cull();
    EXPECT_EQ(observer.calls, 1);
    // A Cull during a running job cannot be counted on to deliver, so the test polls until the job
    // is done.
    while (!cullings.CheckJobsCompleted()) {
        std::this_thread::yield();
    }
    Cull();
    EXPECT_EQ(observer.calls, 2);
    // The last point is checked because a job that stopped short would leave it at x = -1.
    EXPECT_EQ(observer.last[19999], DetailCullResult(1, 0, 1));
}

}  // namespace
}  // namespace Testing
