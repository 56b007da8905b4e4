/*
 * Draws grass fields through the CPU and GPU detail renderers and checks pictures, batches,
 * instance counts and read-backs. On the CPU path Prepare registers the points, the culling passes
 * results to OnCullingInvoke, which builds batches, and Draw submits them. On the GPU path the
 * visible counts land in an indirect argument buffer of five uints per batch, the instance count
 * being the second. Field(n) yields n x n points. The settings, material and context are shared
 * within a test, so a change made for one renderer also reaches those used after it.
 */
#include <numeric>

#include <gtest/gtest.h>

#include "engine/graphics/AsyncGPUReadback.h"
#include "engine/graphics/ImageCodec.h"
#include "render/world/detail/DetailScene.h"
#include "render/world/detail/TerrainDetailRendererCPU.h"
#include "render/world/detail/TerrainDetailRendererGPU.h"
#include "render/world/detail/TerrainEffects.h"

namespace Testing {
namespace {

using SrpEngine::Terrain::TerrainDetailRendererCPU;
using SrpEngine::Terrain::TerrainDetailRendererGPU;

// The draw helpers return the picture of their last frame and leave the renderer's state in place,
// so a second call goes on from where the first stopped.
class TerrainDetailRendererTest : public DetailScene {
protected:
    /// Two frames of the CPU path: the first registers the points and starts the culling job, the second delivers
    /// its results and draws.
    Engine::Ref<Engine::Texture2D> DrawCpu(TerrainDetailRendererCPU& renderer) {
        for (int frame = 0; frame < 2; ++frame) {
            BeginFrame();
            renderer.Prepare(context);
            // Has to stand between Prepare, which registers the points, and Draw, which needs the
            // batches built from the delivered results. In the first frame those results are still
            // the fresh ones with x = -1.
            terrainData->terrainDetailCullings->Culling(context);
            renderer.Draw(context);
        }
        return Picture();
    }

    /// Frames of the GPU path until the read-back of the batch counters has come: until then a batch that has not
    /// been seen with points is skipped.
    Engine::Ref<Engine::Texture2D> DrawGpu(TerrainDetailRendererGPU& renderer, int frames = 3) {
        // Tests that read only the argument buffer pass one frame. A picture needs the counters of
        // an earlier frame.
        for (int frame = 0; frame < frames; ++frame) {
            BeginFrame();
            renderer.Prepare(context);
            renderer.Draw(context);
            // Waiting here makes the counters arrive within a known number of frames, whatever the
            // speed of the device.
            Engine::AsyncGPUReadback::WaitAllRequests();
        }
        return Picture();
    }

    // Leaves the picture in the temporary directory for looking at; no check reads it back.
    static void Save(const Engine::Texture2D& picture, const std::string& name) {
        Engine::PixelImage image{picture.Width(), picture.Height(), 4, {}};
        for (const Engine::Color32& pixel : picture.GetPixels32()) {
            // Four bytes a pixel, matching the channel count of 4 given to the image.
            image.pixels.insert(image.pixels.end(), {pixel.r, pixel.g, pixel.b, pixel.a});
        }
        Engine::Files::Write(std::filesystem::temp_directory_path() / (name + ".png"),
                             Engine::ImageCodec::EncodePng(image));
    }
};

TEST_F(TerrainDetailRendererTest, CpuAndGpuPathsDrawTheSameField) {
    auto field = Field(16);
    TerrainDetailRendererCPU cpu(*field, terrainData.Get());
    const auto cpuPicture = DrawCpu(cpu);
    TerrainDetailRendererGPU gpu(*field, terrainData.Get());
    const auto gpuPicture = DrawGpu(gpu);
    Save(*cpuPicture, "detail-cpu");
    Save(*gpuPicture, "detail-gpu");
    // Two empty pictures would also be alike, so the comparison below counts only once grass is
    // known to be there.
    EXPECT_GT(GrassPixels(*cpuPicture, 0, 0, kWidth, kHeight), kWidth * kHeight / 10) << "the field is drawn";
    EXPECT_LT(MeanDifference(*cpuPicture, *gpuPicture), 0.01f);
}

}  // namespace
}  // namespace Testing

namespace Testing {
namespace {

using SrpEngine::Terrain::DetailCullResult;
using SrpEngine::Terrain::TerrainDetailTouchEffect;
using SrpEngine::Terrain::TerrainEffects;

TEST_F(TerrainDetailRendererTest, ATouchBendsTheGrassAroundItOnly) {
    auto field = Field(16);
    TerrainDetailRendererCPU renderer(*field, terrainData.Get());
    const auto still = DrawCpu(renderer);
    auto actor = Engine::GameObject::Create("actor");
    actor->GetTransform().SetPosition({8.0f, 0.0f, 2.0f});
    TerrainDetailTouchEffect touch;
    touch.AddTrigger(&actor->GetTransform());
    // The registry gets the address of a local, so the effect must be taken out before this
    // function returns. An ASSERT between the two calls could return early and leave a dangling
    // pointer behind.
    TerrainEffects::Instance().AddEffect(&touch);
    material->SetFloat("_TouchRadius", 2.0f);
    // Uses the renderer of the still picture on purpose: an effect added later must also bend
    // points that were gathered before.
    const auto bent = DrawCpu(renderer);
    TerrainDetailRendererGPU gpu(*field, terrainData.Get());
    const auto bentOnGpu = DrawGpu(gpu);
    TerrainEffects::Instance().RemoveEffect(&touch);
    Save(*bent, "detail-touch");
    // The actor stands in front of the camera, low in the picture: blades there lean away, the rest stand.
    EXPECT_GT(MeanDifference(*still, *bent), 0.005f);
    int changedNear = 0;
    int changedFar = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const bool changed = std::abs(still->GetPixel(x, y).g - bent->GetPixel(x, y).g) > 0.1f;
            // Near means the middle half of the width, so both counts cover about the same number
            // of pixels and can be compared directly.
            const bool near = std::abs(x - kWidth / 2) < kWidth / 4;
            (near ? changedNear : changedFar) += changed ? 1 : 0;
        }
    }
    EXPECT_GT(changedNear, 50);
    EXPECT_LT(changedFar, changedNear / 10);
    EXPECT_LT(MeanDifference(*bent, *bentOnGpu), 0.01f) << "both paths bend alike";
    // The touch radius on the material is still 2 here, so the bending must end with the
    // registered effect and not with that value.
    EXPECT_LT(MeanDifference(*still, *DrawCpu(renderer)), 0.001f) << "without the effect the grass stands again";
}

TEST_F(TerrainDetailRendererTest, GpuGrassThinsWithDistanceAndHoldsStill) {
    auto field = Field(48);
    TerrainDetailRendererGPU renderer(*field, terrainData.Get());
    const auto dense = DrawGpu(renderer);
    // Element 1 is the instance count of the first batch, which is the number of points that
    // passed the culling.
    const uint32_t all = renderer.BufferWithArgs()->GetElements<uint32_t>()[1];
    // A reference into the live settings: the same renderer has to pick up the change at its next
    // frame.
    SrpEngine::DetailSetting::DetailDensityCulling& density = detail().gpuSetting.densityCulling;
    density.useDensityCulling = true;
    density.distance = {10.0f, 40.0f};
    // Density falls from 1.0 near the camera to 0.2 far away. More than a fifth of the points must
    // therefore survive, while the upper bound of three quarters asks for real thinning.
    density.density = {0.2f, 1.0f};
    const auto thin = DrawGpu(renderer);
    const uint32_t kept = renderer.BufferWithArgs()->GetElements<uint32_t>()[1];
    Save(*thin, "detail-thin");
    EXPECT_LT(kept, all * 3 / 4);
    EXPECT_GT(kept, all / 5);
    // Near the camera, low in the picture, every blade stays.
    const int band = kHeight / 8;
    int lowBand = 0;
    // Skips the rows below the nearest blades. They are empty in both pictures and would compare
    // equal without showing anything.
    while (lowBand < kHeight && GrassPixels(*dense, 0, lowBand, kWidth, lowBand + 1) == 0) {
        ++lowBand;
    }
    EXPECT_EQ(GrassPixels(*dense, 0, lowBand, kWidth, lowBand + band),
              GrassPixels(*thin, 0, lowBand, kWidth, lowBand + band));
    // The difference must be exactly 0: the choice of blades may depend on the point, but not on
    // the frame, or the grass would flicker.
    EXPECT_EQ(MeanDifference(*thin, *DrawGpu(renderer)), 0.0f) << "the same blades every frame";

    // Density culling is still on and may drop some of the ten, so the count is checked as at most
    // 10.
    detail().gpuSetting.maxCount = 10;
    DrawGpu(renderer);
    EXPECT_LE(renderer.BufferWithArgs()->GetElements<uint32_t>()[1], 10u)
        << "only the first maxCount points are culled";
}

// Passes results straight to OnCullingInvoke, so no job and no camera decides what is visible.
// Field(33) gives 1089 points, enough for the indices up to 1023 used below.
TEST_F(TerrainDetailRendererTest, BatchesHold511AndNeverMixLodCombinations) {
    auto field = Field(33);
    TerrainDetailRendererCPU renderer(*field, terrainData.Get());
    BeginFrame();
    renderer.Prepare(context);
    ASSERT_TRUE(renderer.IsPrepared());
    const auto count = static_cast<int32_t>(field->DetailisObjCount());
    std::vector<DetailCullResult> results(static_cast<size_t>(count), DetailCullResult(0, 0, 1));
    // 1022 is 2 x 511 and fills two batches exactly, so an empty third batch opened too early
    // would show in the count.
    for (int32_t point = 0; point < 1022; ++point) {
        results[static_cast<size_t>(point)] = {1, 0, 1};
    }
    // For 1089 points the cost is 1089 + 8 + 2 x 1022 = 3141. The culling charges this value
    // against its budget.
    EXPECT_EQ(renderer.OnCullingInvoke(results, 0, count), count + 8 + 2 * 1022);
    EXPECT_EQ(renderer.DrawBatchCount(), 2);
    // One visible point more than two full batches hold opens the third.
    results[1022] = {1, 0, 1};
    renderer.OnCullingInvoke(results, 0, count);
    EXPECT_EQ(renderer.DrawBatchCount(), 3);
    EXPECT_EQ(renderer.BatchItems()[2].count, 1);
    // Level code 4 is mesh level 4 / 3 = 1 and shader level 4 % 3 = 1. The third batch has 510
    // free places, yet the point gets a batch of its own, because a batch is drawn with one mesh
    // and one shader pass.
    results[1023] = {1, 4, 1};
    renderer.OnCullingInvoke(results, 0, count);
    ASSERT_EQ(renderer.DrawBatchCount(), 4);
    EXPECT_EQ(renderer.BatchItems()[3].meshLod, 1);
    EXPECT_EQ(renderer.BatchItems()[3].shaderLod, 1);
    EXPECT_EQ(renderer.BatchItems()[3].count, 1);
    EXPECT_EQ(renderer.BatchItems()[3].matrices[0], renderer.ObjToWorldMatrixs()[1023]);

    // Nothing changed: the index lists are refilled, the batches kept.
    for (DetailCullResult& result : results) {
        result.z = 0;
    }
    // Hides point 0 without marking it as changed. The first batch still counts 511, because only
    // z calls for a rebuild, and the cost falls to the 1089 points looked at. Whoever changes x or
    // y must therefore set z as well.
    results[0].x = 0;
    EXPECT_EQ(renderer.OnCullingInvoke(results, 0, count), count);
    EXPECT_EQ(renderer.BatchItems()[0].count, 511);

    // An offset of 1 with a length of 1089 ends one past the results, so the slice is refused at
    // no cost and logged.
    EXPECT_EQ(renderer.OnCullingInvoke(results, 1, count), 0) << "a slice past the results";
    EXPECT_EQ(TakeLogs("cull error!"), 1);
}

TEST_F(TerrainDetailRendererTest, WithoutShaderLodEveryLevelUsesForwardAndDepthOnly) {
    auto field = Field(8);
    TerrainDetailRendererCPU renderer(*field, terrainData.Get());
    BeginFrame();
    renderer.Prepare(context);
    const int forward = material->FindPass("Forward");
    const int depth = material->FindPass("DepthOnly");
    EXPECT_EQ(renderer.LodShaders(), (std::array<int32_t, 3>{forward, forward, forward}));
    EXPECT_EQ(renderer.DepthOnlyLodShaders(), (std::array<int32_t, 3>{depth, depth, depth}));
    // A level without a mesh of its own falls back to the full one, so the batches of that level
    // still have something to draw.
    EXPECT_EQ(renderer.LodMeshs()[2], blade);

    // The settings change before new renderers are built, as the one above was already prepared
    // with shader LOD off.
    detail().cpuSetting.shaderLod.useShaderLod = true;
    detail().gpuSetting.detailLod.useLod = true;
    field->meshLod2 = blade;
    TerrainDetailRendererCPU withLod(*field, terrainData.Get());
    withLod.Prepare(context);
    EXPECT_EQ(withLod.LodShaders()[2], material->FindPass("Forward_Low"));
    EXPECT_EQ(withLod.DepthOnlyLodShaders()[1], material->FindPass("DepthOnly_Mid"));
    TerrainDetailRendererGPU gpu(*field, terrainData.Get());
    gpu.Prepare(context);
    // Only meshLod2 was set. Level 1 therefore stays on the full mesh and on Forward, while level
    // 2 moves to its own mesh and Forward_Low. Each of the three levels still gets its batch.
    EXPECT_EQ(gpu.LodCount(), 3) << "level 2 takes its mesh, level 1 keeps the full one";
    EXPECT_EQ(gpu.BatchCount(), 3);
    EXPECT_EQ(gpu.LodShaders()[1], forward);
    EXPECT_EQ(gpu.LodShaders()[2], material->FindPass("Forward_Low"));
}

TEST_F(TerrainDetailRendererTest, ScreenIndexClampsToTheEdgeCells) {
    const Engine::Matrix4x4 vp(1.0f);
    const auto at = [&](float x, float y) {
        // With an identity view-projection the translation is already the clip position. On a grid
        // of 4 x 4, 0.9 maps to (0.9 + 1) / 2 x 4 = 3.8, which is cell 3, and column 3 in row 3
        // gives 3 + 3 x 4 = 15.
        return TerrainDetailRendererCPU::GetScreenIndex(glm::translate(Engine::Matrix4x4(1.0f), {x, y, 0}), vp, 4);
    };
    EXPECT_EQ(at(-0.9f, -0.9f), 0);
    EXPECT_EQ(at(0.9f, 0.9f), 15);
    // x = 5 clamps to column 3 and y = -3 to row 0, so the index is 3 + 0 x 4 = 3 and stays within
    // the 16 cells.
    EXPECT_EQ(at(5.0f, -3.0f), 3) << "off screen counts in the nearest edge cell";
}

}  // namespace
}  // namespace Testing

namespace Testing {
namespace {

TEST_F(TerrainDetailRendererTest, ReadBackCountersReachTheRendererButNotOneThatIsGone) {
    auto field = Field(8);
    auto renderer = std::make_unique<TerrainDetailRendererGPU>(*field, terrainData.Get());
    DrawGpu(*renderer);
    ASSERT_TRUE(renderer->IsUseReadback());
    EXPECT_GT(renderer->LodVisibleCounters()[0], 0u);
    BeginFrame();
    renderer->Prepare(context);  // Asks for the counters again.
    // Destroyed while its request is pending. The answer comes in the wait below, when there is no
    // renderer left, and must neither reach it nor log an error.
    renderer.reset();
    Engine::AsyncGPUReadback::WaitAllRequests();
    EXPECT_EQ(TakeLogs("OnRequestAsyncReadback"), 0);
}

TEST_F(TerrainDetailRendererTest, GpuDetailOfMorePointsThanItsMatrixTextureHoldsDrawsNothing) {
    // Two rows of 2048 texels hold 255 matrices of 16: the last texel is never used.
    Engine::SystemInfo::Overrides().maxTextureSize = 2;
    // 15 x 15 = 225 points fit into the 255 places. 16 x 16 = 256 are one too many: 4096 / 16
    // would just do, but with the last texel out of use only 4095 / 16 = 255 whole matrices
    // remain.
    auto fits = Field(15);
    TerrainDetailRendererGPU drawn(*fits, terrainData.Get());
    EXPECT_GT(GrassPixels(*DrawGpu(drawn), 0, 0, kWidth, kHeight), 0);

    auto field = Field(16);
    TerrainDetailRendererGPU renderer(*field, terrainData.Get());
    const auto picture = DrawGpu(renderer);
    // A refused renderer stays unprepared and has no index texture, so Draw must do nothing with
    // it in each of the three frames.
    EXPECT_FALSE(renderer.IsPrepared());
    EXPECT_FALSE(renderer.IndicesTexture());
    EXPECT_EQ(GrassPixels(*picture, 0, 0, kWidth, kHeight), 0);
    EXPECT_EQ(TakeLogs("256 points are more than the matrix texture holds (255)"), 1) << "once over three frames";
}

TEST_F(TerrainDetailRendererTest, GpuCountersAreReadBackOnceAFrameHoweverManyCamerasCull) {
    auto field = Field(8);
    TerrainDetailRendererGPU renderer(*field, terrainData.Get());
    const Engine::AsyncGPUReadback& readbacks = Engine::Service<Engine::AsyncGPUReadback>();
    // Puts the first frame and its read-back behind, so that no request is pending when the
    // counting starts.
    DrawGpu(renderer, 1);
    for (int frame = 0; frame < 2; ++frame) {
        // Steps the engine once for three views: the BeginFrame calls below belong to this one
        // frame.
        runtime.StepFrame();
        for (int view = 0; view < 3; ++view) {
            BeginFrame();
            renderer.Prepare(context);
            renderer.Draw(context);
        }
        // Counted before the wait, which empties the queue.
        EXPECT_EQ(readbacks.PendingCount(), 1u) << frame;
        Engine::AsyncGPUReadback::WaitAllRequests();
    }
    EXPECT_GT(renderer.LodVisibleCounters()[0], 0u);
}

TEST_F(TerrainDetailRendererTest, DepthPrePassGathersTrianglesPerScreenCell) {
    detail().usePreZPass = true;
    auto field = Field(8);
    TerrainDetailRendererCPU renderer(*field, terrainData.Get());
    DrawCpu(renderer);
    // Sets up a grid of 4 x 4 cells for PreDraw to count into, so it has to come first.
    renderer.BeginCollect(4);
    renderer.PreDraw(context);
    const std::vector<int32_t>* cells = renderer.GetScreenTriangles();
    ASSERT_NE(cells, nullptr);
    ASSERT_EQ(cells->size(), 16u);
    int32_t instances = 0;
    for (int32_t batch = 0; batch < renderer.DrawBatchCount(); ++batch) {
        instances += renderer.BatchItems()[static_cast<size_t>(batch)].count;
    }
    EXPECT_GT(instances, 0);
    // The sum comes out only if blades off screen are counted too, in the edge cell that
    // GetScreenIndex gives them.
    EXPECT_EQ(std::accumulate(cells->begin(), cells->end(), 0), instances * 2) << "two triangles a blade";
    // With the pre-pass the colour draw tests depth for equality and writes none.
    renderer.Draw(context);
    EXPECT_EQ(material->GetFloat("_ZTest"), 3.0f);
    EXPECT_EQ(material->GetFloat("_ZWrite"), 0.0f);
}

}  // namespace
}  // namespace Testing

namespace Testing {
namespace {

/// A pyramid of the last frame's depth, every texel of every level at `depth`.
Engine::Ref<Engine::RenderTexture> FlatPyramid(float depth) {
    // Depth is kept in the red channel of a float colour target, so the clear below asks for
    // colour and not for depth. The four levels run from 64 x 32 down to 8 x 4.
    auto pyramid = Engine::Create<Engine::RenderTexture>(
        Engine::RenderTextureDescriptor{.width = 64,
                                        .height = 32,
                                        .colorFormat = Engine::RenderTextureFormat::RFloat,
                                        .useMipMap = true,
                                        .mipCount = 4,
                                        .autoGenerateMips = false});
    for (int level = 0; level < 4; ++level) {
        // Automatic mips are off, so each level is cleared by itself. One left out would hold
        // undefined depth.
        Engine::Graphics::SetRenderTarget(pyramid, level);
        Engine::Graphics::ClearRenderTarget(false, true, {depth, depth, depth, 1});
    }
    return pyramid;
}

TEST_F(TerrainDetailRendererTest, GpuGrassBehindTheLastFramesDepthIsRemoved) {
    auto field = Field(16);
    TerrainDetailRendererGPU renderer(*field, terrainData.Get());
    cullingSetting->hiz.useHiz = true;
    // The camera stands still, so the last frame's matrix equals the current one and points look
    // up the pyramid where they are now.
    context.lastVpMatrix = SrpEngine::Cameras::GetGpuVpMatrix(context);
    // One frame is enough here, since the count comes from the argument buffer and does not wait
    // for a read-back.
    const auto count = [&] {
        DrawGpu(renderer, 1);
        return renderer.BufferWithArgs()->GetElements<uint32_t>()[1];
    };
    // Depth 1 is the far plane and lies behind the blades, so it hides none. Depth 0, set further
    // down, is the near plane and lies in front of them.
    context.lastHizMipmap = FlatPyramid(1.0f);
    const uint32_t open = count();
    EXPECT_GT(open, 100u);
    context.lastHizMipmap = FlatPyramid(0.0f);
    EXPECT_EQ(count(), 0u) << "a wall at the near plane hides every blade";
    // Without a pyramid the depth test has to let points through, giving the same count as one
    // with nothing in front.
    context.lastHizMipmap = nullptr;
    EXPECT_EQ(count(), open) << "nothing in front: the near blades read at the upper levels stay too";
}

}  // namespace
}  // namespace Testing

namespace Testing {
namespace {

TEST_F(TerrainDetailRendererTest, GpuLodSortsPointsIntoThreeBatchRegionsByDistance) {
    auto field = Field(32);
    // Both levels have meshes from the start, so useLod alone decides between one batch and three.
    field->meshLod1 = blade;
    field->meshLod2 = blade;
    TerrainDetailRendererGPU plain(*field, terrainData.Get());
    DrawGpu(plain, 1);
    const uint32_t all = plain.BufferWithArgs()->GetElements<uint32_t>()[1];
    EXPECT_EQ(plain.BatchCount(), 1) << "without LOD one batch takes every point";

    detail().gpuSetting.detailLod.useLod = true;
    detail().gpuSetting.detailLod.cameraDistance = {12.0f, 24.0f};
    TerrainDetailRendererGPU lod(*field, terrainData.Get());
    DrawGpu(lod, 1);
    ASSERT_EQ(lod.BatchCount(), 3);
    const auto args = lod.BufferWithArgs()->GetElements<uint32_t>();
    EXPECT_GT(args[1], 0u);
    EXPECT_GT(args[6], 0u);
    EXPECT_GT(args[11], 0u);
    // The instance counts lie five uints apart, at 1, 6 and 11. Their sum must equal the count
    // without LOD: a point lost between two distances or sorted into two regions would change it.
    EXPECT_EQ(args[1] + args[6] + args[11], all);
    // The far batch's region starts at twice the point count, and holds points beyond the far distance.
    Engine::Graphics::SetRenderTarget(lod.IndicesTexture());
    const auto indices = ReadBack();
    // Each batch region has room for all 1024 points, so the third starts at 2048. With rows of
    // 2048 texels that is x = 0, y = 1. This texel holds a point only when args[11] is above 0, as
    // checked before.
    const int regionStart = 2 * field->DetailisObjCount();
    const int point = static_cast<int>(indices->GetPixel(regionStart % 2048, regionStart / 2048).r);
    // The red channel gives the point's index, which selects its matrix, and column 3 of that
    // matrix is the position in the world.
    const Engine::Vector3 where(lod.ObjToWorldMatrixs()[static_cast<size_t>(point)][3]);
    EXPECT_GE(glm::distance(where, camera->GetTransform().Position()), 24.0f);
}

}  // namespace
}  // namespace Testing
