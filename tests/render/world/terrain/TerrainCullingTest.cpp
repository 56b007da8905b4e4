/*
 * Checks how terrain patches are chosen for drawing: the cull job's LOD rules and boxes, the
 * sorting of visible patches into per-LOD lists, the CPU renderer built on them, the module that
 * passes cameras on to draw passes, and the patch rectangle that a shadow cascade needs. The early
 * tests feed hand-made arrays straight to the job and the culling object, so they need no camera.
 * The renderer tests build a real layer and then go through buffer update, clear, cull and job
 * completion in that order. The module tests work on the shared Terrains instance, so each
 * unregisters its pass before it ends.
 */
#include <gtest/gtest.h>

#include "engine/base/Jobs.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/gl/GlDevice.h"
#include "engine/scene/Transform.h"
#include "render/core/RenderCoreModule.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/pipeline/TerrainSetting.h"
#include "render/world/WorldModule.h"
#include "render/world/terrain/SRPTerrainData.h"
#include "render/world/terrain/TerrainLayerRendererCPU.h"
#include "render/world/terrain/TerrainPatchCulling.h"
#include "render/world/terrain/Terrains.h"
#include "support/EngineTest.h"

namespace SrpEngine::Testing {
namespace {

using Terrain::CullJob;
using Terrain::TerrainPatchCulling;
using Terrain::VisiblePatch;

// Each row holds a level in x, the distance at which it starts in y and the height down to which
// it applies in z. Distances rise while heights fall. Levels equal row numbers here, so the
// expected level and index are the same in each case below.
const std::vector<Engine::Vector4> kRows = {{0, 0, 1000, 0}, {1, 50, 500, 0}, {2, 100, 0, 0}};

struct LodRuleCase {
    float distance;
    float height;
    int level;
    int index;
};

class PatchLodRuleTest : public ::testing::TestWithParam<LodRuleCase> {};

TEST_P(PatchLodRuleTest, AveragesTheDistanceAndHeightLevelsUpToAConfiguredOne) {
    CullJob job;
    job.patchLodSettingArray = kRows;
    job.patchMaxLodCount = 3;
    // Both outputs start at -1, a value that no case expects, so a call that wrote nothing would
    // fail the checks.
    int level = -1;
    int index = -1;
    job.GetMeshLodLevel(GetParam().distance, GetParam().height, level, index);
    EXPECT_EQ(level, GetParam().level);
    EXPECT_EQ(index, GetParam().index);
}

// In the first case a distance of 120 lies past the 100 of row 2, while a height of 600 lies
// between 500 and 1000 and gives row 1; the mean of 1.5 goes up to 2. The last case sits on two
// borders: 49.9 is still short of row 1, and a height of exactly 1000 still counts as row 0.
INSTANTIATE_TEST_SUITE_P(Rows, PatchLodRuleTest,
                         ::testing::Values(LodRuleCase{120, 600, 2, 2}, LodRuleCase{10, 1200, 0, 0},
                                           LodRuleCase{60, 700, 1, 1}, LodRuleCase{49.9f, 1000, 0, 0}));

TEST(PatchCullingRulesTest, LeavesTheLodAloneWithoutRowsAndPicksTheShaderLodByThresholds) {
    CullJob job;
    job.patchLodSettingArray = kRows;
    // The rows are present but the count is 0, and the count decides: the outputs keep the 7 they
    // came in with. Callers must therefore initialise both before the call.
    job.patchMaxLodCount = 0;
    int level = 7;
    int index = 7;
    job.GetMeshLodLevel(500, 0, level, index);
    EXPECT_EQ(level, 7);
    EXPECT_EQ(index, 7);

    // The threshold is in x here, and it is inclusive: 39.9 stays in row 0, while exactly 40 and
    // exactly 80 already belong to rows 1 and 2.
    const std::vector<Engine::Vector4> shaderRows = {{0, 0, 0, 0}, {40, 0, 0, 0}, {80, 0, 0, 0}};
    job.patchShaderLodSettingArray = shaderRows;
    EXPECT_EQ(job.GetShaderLodLevel(39.9f), 0);
    EXPECT_EQ(job.GetShaderLodLevel(40), 1);
    EXPECT_EQ(job.GetShaderLodLevel(80), 2);
}

TEST(PatchCullingRulesTest, APatchBoxSpansItsGroundAndFlagsEverythingWithoutBakeInfos) {
    const std::vector<Engine::Vector2> corners = {{0, 0}, {32, 0}};
    const std::vector<Engine::Vector2> heights = {{1, 5}, {2, 9}};
    CullJob job;
    job.patchSize = {32, 32, 0, 0};
    job.terrainPos = {100, 10, 200};
    job.patchsPosOSArray = corners;
    job.patchsHeightOSArray = heights;
    // Patch 1 has its corner at (32, 0) and its heights from 2 to 9. With half a patch of 16 and
    // the terrain position added, x is 100 + 32 + 16 = 148, z is 200 + 0 + 16 = 216 and y is 10 +
    // (2 + 9) / 2 = 15.5. The vertical half size is (9 - 2) / 2 = 3.5.
    const Terrain::PatchInfo info = job.GetPatchInfo(1);
    // No bake infos were given to the job, so all 32 keyword bits are set instead of being read
    // from an array.
    EXPECT_EQ(info.keywordFlag, 0xFFFFFFFFu);
    EXPECT_EQ(info.center, Engine::Vector3(148, 15.5f, 216));
    EXPECT_EQ(info.extent, Engine::Vector3(16, 3.5f, 16));
}

/// A culling object over arrays of its own, for two LODs, as the CPU renderer hands them over.
class PatchAnalysisTest : public ::Testing::EngineTest {
protected:
    PatchAnalysisTest() {
        // Two LODs take five arguments each, with the instance count second, hence the indices 1
        // and 6 in the tests. An id list packs four ids into a vector, so 1024 vectors hold 4096
        // ids and LOD 1 starts at element 1024. The levels are packed the same way, by patch id.
        // All arrays get their full size before they are handed to the culling object, which
        // writes into them, because a later reallocation would move the storage.
        bufferWithArgs.assign(10, 0u);
        patchIds.assign(2 * 1024, glm::uvec4(0));
        levels.assign(1024, glm::ivec4(0));
        culling.bufferWithArgs = bufferWithArgs;
        culling.patchIds = patchIds;
        culling.patchsLodLevelArray = levels;
    }

    Engine::Ref<Terrain::SRPTerrainData> data = Engine::Create<Terrain::SRPTerrainData>();
    // Built from the asset above, so `data` has to be declared first: members are initialised in
    // declaration order.
    TerrainPatchCulling culling{*data};
    std::vector<uint32_t> bufferWithArgs;
    std::vector<glm::uvec4> patchIds;
    std::vector<glm::ivec4> levels;
};

TEST_F(PatchAnalysisTest, VisiblePatchesFillTheirLodsListInPatchOrder) {
    // A record is a patch id, a LOD index and a LOD level, and an id of -1 marks a patch that is
    // not visible. The index picks the list and the level is what gets stored, so index 1 with
    // level 2 shows that the two aren't mixed up.
    culling.visiblePatches = {{-1, 1, 3}, {5, 1, 2}, {-1, 0, 0}, {9, 1, 2}, {6, 0, 0}};
    culling.AnalyzeVisiblePatchs();
    EXPECT_EQ(bufferWithArgs[1], 1u);
    EXPECT_EQ(bufferWithArgs[6], 2u);
    EXPECT_EQ(patchIds[0].x, 6u);
    EXPECT_EQ(patchIds[1024].x, 5u);
    EXPECT_EQ(patchIds[1024].y, 9u);
    // Patch 5 is component 5 % 4 = 1 of element 5 / 4 = 1, and patch 9 is component 1 of element
    // 2.
    EXPECT_EQ(levels[1].y, 2);            // patch 5
    EXPECT_EQ(levels[2].y, 2);            // patch 9
    EXPECT_EQ(levels[0], glm::ivec4(0));  // an invisible record changes nothing
}

TEST_F(PatchAnalysisTest, IdsPastALodsBlockAreDroppedInsteadOfOverrunningTheNext) {
    culling.visiblePatches.assign(4097, VisiblePatch{0, 0, 0});
    for (int i = 0; i < 4097; ++i) {
        // The modulo keeps the ids below 1000 and so inside the level array, which leaves the
        // length of the list as the one limit under test. The record past the limit carries id
        // 4096 % 1000 = 96, so a write into the next block would show up as a non-zero value.
        culling.visiblePatches[static_cast<size_t>(i)].patchId = i % 1000;
    }
    culling.AnalyzeVisiblePatchs();
    // The count stops at the capacity too; a count of 4097 would make the draw read an id
    // belonging to LOD 1.
    EXPECT_EQ(bufferWithArgs[1], 4096u);
    EXPECT_EQ(patchIds[1024], glm::uvec4(0));
}

/// The CPU renderer of a 64 x 64 terrain in patches of 8 over a ramp, with a camera looking along +z.
class CpuPatchRendererTest : public ::Testing::EngineTest {
protected:
    CpuPatchRendererTest() {
        RegisterRenderCoreTypes(types);
        RegisterWorldTypes(types);
        Engine::Service<Engine::Jobs>().runInline = true;
        // A device without compute: a patch layer is drawn by the CPU path whatever the settings say.
        Engine::Service<Engine::Gl::Device>().MutableCaps().supportsCompute = false;
        setting = Engine::Create<TerrainSetting>();
        context.terrainSetting = setting.Get();
        auto cameraObject = Engine::GameObject::Create("camera");
        cameraObject->SetTag("MainCamera");
        // Centred over the width of the terrain, 10 units in front of its near edge and above its
        // highest ground.
        cameraObject->GetTransform().SetPosition({32, 20, -10});
        camera = cameraObject->AddComponent<Engine::Camera>();
        camera->fieldOfView = 60.0f;
        context.SetCamera(camera.Get());
        data->terrainSize = {64, 10, 64};
        data->patchSize = {8, 8};
        // 64 units with a sample at each whole coordinate need 65 samples a side, since both edges
        // have one.
        std::vector<float> heights(65 * 65);
        for (int z = 0; z < 65; ++z) {
            for (int x = 0; x < 65; ++x) {
                // A ridge along z at x = 36, between the corners of its patches.
                heights[static_cast<size_t>(x + z * 65)] = x == 36 ? 1.0f : 0.0f;
            }
        }
        data->heightmap.SetData(heights, 65);
        object = Engine::GameObject::Create("Ground");
        data->AddTerrainLayer(object, Terrain::TerrainDrawDrivenType::GPUDriven);
        // The cast gives null if the layer got another kind of renderer. The first test asserts on
        // this, which also proves that the GPU-driven request ended on the CPU path.
        renderer = dynamic_cast<Terrain::TerrainLayerRendererCPU*>(data->terrainLayers[0]->Renderer());
    }

    Engine::Ref<TerrainSetting> setting;
    PipelineContext context{nullptr};
    Engine::Ref<Engine::Camera> camera;
    Engine::Ref<Terrain::SRPTerrainData> data = Engine::Create<Terrain::SRPTerrainData>();
    Engine::Ref<Engine::GameObject> object;
    Terrain::TerrainLayerRendererCPU* renderer = nullptr;
};

TEST_F(CpuPatchRendererTest, CullsThePatchesOutsideTheViewAndKeepsThoseInIt) {
    ASSERT_NE(renderer, nullptr);
    renderer->TryUpdateCullingBuffer(context);
    renderer->ClearPass(context);
    renderer->CullingPatchPass(context);
    // The cull pass starts a job, so the instance count is read after that job has been completed.
    renderer->patchCulling.TryCompleteJob();
    const uint32_t facing = renderer->InstanceCount(0);
    // The terrain has 8 x 8 = 64 patches. Both bounds are strict: some patches must survive and
    // some must go, without tying the test to an exact frustum result.
    EXPECT_GT(facing, 0u);
    EXPECT_LT(facing, 64u);

    camera->GetTransform().SetEulerAngles({0, 180, 0});  // looking away from the terrain
    // The patch data stays valid when the camera turns, so this round starts at the clear and
    // skips the buffer update.
    renderer->ClearPass(context);
    renderer->CullingPatchPass(context);
    renderer->patchCulling.TryCompleteJob();
    EXPECT_EQ(renderer->InstanceCount(0), 0u);
}

TEST_F(CpuPatchRendererTest, APatchBoxReachesTheHighestGroundInsideItNotOnlyAtItsCorners) {
    renderer->TryUpdateCullingBuffer(context);
    ASSERT_EQ(renderer->PatchHeights().size(), 64u);
    // The ridge sample of 1.0 times the terrain height of 10 gives 10, although the ground at x =
    // 32 and x = 40 is 0. Patch 2 covers columns 16 to 24 and stays flat.
    EXPECT_FLOAT_EQ(renderer->PatchHeights()[4].y, 10.0f);  // the patch of columns 32 to 40
    EXPECT_FLOAT_EQ(renderer->PatchHeights()[2].y, 0.0f);
}

TEST_F(CpuPatchRendererTest, TooFewBakeInfosAreNotReadPastTheirEnd) {
    setting->patch.useBakeInfoInMobile = true;
    // Three infos can't cover 64 patches, so the heights come from the samples. The baked maximum
    // of 100 differs from the sampled 10, which shows which source was used.
    data->patchBakeInfos.assign(3, {0u, {0.0f, 100.0f}});
    EXPECT_FALSE(renderer->IsUseBakeInfo(context));
    renderer->TryUpdateCullingBuffer(context);
    EXPECT_FLOAT_EQ(renderer->PatchHeights()[4].y, 10.0f);

    data->patchBakeInfos.assign(64, {0u, {0.0f, 100.0f}});
    EXPECT_TRUE(renderer->IsUseBakeInfo(context));
}

TEST_F(CpuPatchRendererTest, AGridOfMoreThan4096PatchesIsReportedOnceAndNotDrawn) {
    data->terrainSize = {1000, 10, 1000};
    data->patchSize = {10, 10};  // 100 x 100 patches
    renderer->TryUpdateCullingBuffer(context);
    // The second call meets the same bad grid, yet the log below holds one message: the report
    // isn't repeated on each update.
    renderer->TryUpdateCullingBuffer(context);
    EXPECT_EQ(TakeLogs("超过上限"), 1);
    EXPECT_EQ(renderer->PatchCount(), 0);
    // Culling after a refused update must still be harmless, with no patches and a count of 0.
    renderer->CullingPatchPass(context);
    EXPECT_EQ(renderer->InstanceCount(0), 0u);
}

TEST_F(CpuPatchRendererTest, APatchSizeOfZeroIsAnErrorAndDrawsNothing) {
    // One zero side is enough to refuse the grid, even though the other side is valid.
    data->patchSize = {0, 8};
    renderer->TryUpdateCullingBuffer(context);
    EXPECT_EQ(TakeLogs("无效"), 1);
    EXPECT_EQ(renderer->PatchCount(), 0);
}

/// Counts the calls that the terrain module makes.
class CountingPass final : public Terrain::ITerrainDrawPass {
public:
    void SetDirty() override { ++dirty; }
    void Prepare(PipelineContext& /*context*/) override { ++prepared; }
    void PreDraw(PipelineContext& /*context*/) override { ++preDrawn; }
    void Draw(PipelineContext& /*context*/) override { ++drawn; }
    void Release(PipelineContext& /*context*/) override { ++released; }
    void Dispose() override {}
    int dirty = 0, prepared = 0, preDrawn = 0, drawn = 0, released = 0;
};

class TerrainModuleTest : public ::Testing::EngineTest {
protected:
    TerrainModuleTest() {
        RegisterRenderCoreTypes(types);
        RegisterWorldTypes(types);
        setting = Engine::Create<TerrainSetting>();
        context.terrainSetting = setting.Get();
        terrains.AddDrawPass(&pass);
    }

    // Plays one camera through the module in frame order, with the two draw calls between the
    // begin and end steps. For an accepted camera this raises each of the prepare, pre-draw, draw
    // and release counters by one.
    void RunCamera() {
        terrains.Execute(ProcessStep::CameraRenderBegin, context);
        terrains.PreDraw(context);
        terrains.Draw(context);
        terrains.Execute(ProcessStep::CamerRenderEnd, context);
    }

    Terrain::Terrains& terrains = Terrain::Terrains::Instance();
    Engine::Ref<TerrainSetting> setting;
    PipelineContext context{nullptr};
    // The module is given this object's address, so the pass must be removed before the fixture is
    // destroyed.
    CountingPass pass;
};

TEST_F(TerrainModuleTest, OnlyTheMainAndEditCamerasReachThePasses) {
    context.isUIcamera = true;
    RunCamera();
    context.isUIcamera = false;
    RunCamera();
    // The counters can only rise, so a sum of 0 proves that each of them is still 0 after a UI
    // camera and a camera with no flag set.
    EXPECT_EQ(pass.prepared + pass.preDrawn + pass.drawn + pass.released, 0);
    context.isMainCamera = true;
    RunCamera();
    context.isMainCamera = false;
    context.isEditModeCamera = true;
    RunCamera();
    EXPECT_EQ((std::vector<int>{pass.prepared, pass.preDrawn, pass.drawn, pass.released}),
              (std::vector<int>{2, 2, 2, 2}));
    terrains.RemoveDrawPass(&pass);
}

TEST_F(TerrainModuleTest, ChangedSettingsMarkEveryPassDirtyOnceAtTheNextCamera) {
    context.isMainCamera = true;
    setting->MarkDirty();
    RunCamera();
    // The first camera consumes the dirty flag, so this second one must not mark the pass again.
    RunCamera();
    EXPECT_EQ(pass.dirty, 1);
    EXPECT_FALSE(setting->isDirty);
    terrains.RemoveDrawPass(&pass);
}

TEST_F(TerrainModuleTest, AGatheringCompletesWithZeroesForEveryTile) {
    context.isMainCamera = true;
    terrains.BeginGatherTriangles(3);
    EXPECT_FALSE(terrains.IsGatherCompleted());
    RunCamera();
    EXPECT_TRUE(terrains.IsGatherCompleted());
    // A gathering of 3 stands for 3 x 3 tiles, so nine zeroes are expected after a single camera.
    EXPECT_EQ(terrains.GetTriangles(), std::vector<int32_t>(9, 0));
    terrains.Dispose();
    // Disposing a second time must do no harm.
    terrains.Dispose();
    EXPECT_FALSE(terrains.IsInitialized());
    terrains.RemoveDrawPass(&pass);
}

struct ShadowRectCase {
    const char* name;
    Engine::Vector3 towardsTarget;  // the light's direction
    Engine::Vector3 up;
    float height;  // the terrain's height range
    Terrain::PatchRect expected;
};

class ShadowCasterRectTest : public ::testing::TestWithParam<ShadowRectCase> {};

// A 10 x 10 grid of 16-unit patches under a 38-unit-wide cascade centred on (60, 0, 60).
TEST_P(ShadowCasterRectTest, KeepsThePatchesThatReachTheCascadeAcrossTheLight) {
    const ShadowRectCase& c = GetParam();
    const Engine::Vector3 target(60.0f, 0.0f, 60.0f);
    // The eye sits 200 units back along the light, so the target lies well inside the depth range
    // of 1 to 400. The up vector must not be parallel to the light, which is why the overhead case
    // uses z and the slanted ones use y.
    const Engine::Matrix4x4 view = glm::lookAt(target - glm::normalize(c.towardsTarget) * 200.0f, target, c.up);
    const Engine::Matrix4x4 projection = glm::ortho(-19.0f, 19.0f, -19.0f, 19.0f, 1.0f, 400.0f);
    const Terrain::PatchRect rect =
        Terrain::ShadowCasterRect(projection * view, Engine::Vector3(0.0f), {160.0f, c.height, 160.0f}, 16.0f, 10, 10);
    EXPECT_EQ(rect, c.expected) << rect.column << " " << rect.row << " " << rect.columns << " " << rect.rows;
}

// A rectangle is first column, first row, columns, rows. Overhead, 41 / 16 falls in column 2 and
// 79 / 16 in column 4, which makes three. Slanted over flat ground, 33.1 and 86.9 fall in columns
// 2 and 5, which makes four. With hills the start of -16.9 is clamped to column 0, so columns 0 to
// 5 make six.
INSTANTIATE_TEST_SUITE_P(Lights, ShadowCasterRectTest,
                         ::testing::Values(
                             // Straight down: the patches under x and z in [41, 79].
                             ShadowRectCase{"Overhead", {0, -1, 0}, {0, 0, 1}, 50.0f, {2, 2, 3, 3}},
                             // Shining down at 45 degrees towards +x: the tile meets the ground over x in [33.1, 86.9],
                             // and the tops of hills up to 50 units high as far back as x = -16.9.
                             ShadowRectCase{"SlantedOverFlatGround", {1, -1, 0}, {0, 1, 0}, 0.0f, {2, 2, 4, 3}},
                             ShadowRectCase{"SlantedOverHills", {1, -1, 0}, {0, 1, 0}, 50.0f, {0, 2, 6, 3}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The cascade covers x from 381 to 419 while the terrain ends at 160, so clamping to the grid must
// give an empty rectangle and not the last column.
TEST(ShadowCasterRect, IsEmptyForACascadeBesideTheTerrain) {
    const Engine::Matrix4x4 view = glm::lookAt(Engine::Vector3(400, 200, 60), Engine::Vector3(400, 0, 60), {0, 0, 1});
    const Engine::Matrix4x4 projection = glm::ortho(-19.0f, 19.0f, -19.0f, 19.0f, 1.0f, 400.0f);
    EXPECT_EQ(
        Terrain::ShadowCasterRect(projection * view, Engine::Vector3(0.0f), {160, 50, 160}, 16.0f, 10, 10).Count(), 0);
}

}  // namespace
}  // namespace SrpEngine::Testing
