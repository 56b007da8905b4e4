#include <fstream>

#include "TerrainScene.h"
#include "engine/graphics/DrawSubmitter.h"
#include "engine/graphics/RenderContext.h"
#include "render/core/pipeline/Cameras.h"
#include "render/core/pipeline/Features.h"
#include "render/core/targets/RenderTextures.h"
#include "render/world/terrain/TerrainLayerRendererCPU.h"
#include "render/world/terrain/TerrainLayerRendererGPU.h"

namespace SrpEngine::Testing {
namespace {

class TerrainDrawingTest : public TerrainScene {
protected:
    Engine::Ref<Engine::Texture2D> Shot(const char* name = nullptr) {
        Frame();
        Frame();
        Engine::Graphics::SetRenderTarget(target);
        auto picture = ReadBack();
        if (name && std::getenv("CORVANE_TERRAIN_SHOTS")) {
            const auto png = picture->EncodeToPNG();
            std::ofstream(std::string(std::getenv("CORVANE_TERRAIN_SHOTS")) + "/" + name + ".png", std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        }
        return picture;
    }

    Terrain::TerrainLayerRenderer* LayerRenderer() { return data->terrainLayers.front()->Renderer(); }

    /// The patches that the GPU path drew in the last frame, over all batches.
    uint32_t DrawnPatches() {
        auto* gpu = dynamic_cast<Terrain::TerrainLayerRendererGPU*>(LayerRenderer());
        const std::vector<uint32_t> args = gpu->ArgsBuffer()->GetElements<uint32_t>();
        uint32_t total = 0;
        for (size_t b = 0; b < args.size() / 5; ++b) {
            total += args[b * 5 + 1];
        }
        return total;
    }
};

TEST_F(TerrainDrawingTest, DrawsTheHillInItsGroundMaterialOverTheGround) {
    MakeTerrain();
    Shot("gpu");
    ASSERT_NE(dynamic_cast<Terrain::TerrainLayerRendererGPU*>(LayerRenderer()), nullptr);
    const Engine::Color top = PixelAt({32, Hill(32, 29), 29});
    const Engine::Color near = PixelAt({32, 0, 6});
    EXPECT_GT(top.r, 0.2f);
    EXPECT_LT(top.g, top.r * 0.5f);
    EXPECT_GT(near.g, 0.2f);
    EXPECT_LT(near.r, near.g * 0.5f);
    EXPECT_THAT(Picture(kView / 2, kView - 2), ::Testing::NearColor(Engine::kBlack));
}

TEST_F(TerrainDrawingTest, TheHeightmapKernelFillsTheLastRowAndColumnToo) {
    MakeTerrain();
    Frame();
    auto* gpu = dynamic_cast<Terrain::TerrainLayerRendererGPU*>(LayerRenderer());
    ASSERT_NE(gpu, nullptr);
    const Engine::Ref<Engine::RenderTexture> heightmap = gpu->HeightmapTexture();
    ASSERT_TRUE(heightmap);
    const auto texel = [&](int x, int z) {
        Engine::Vector4 value{-1.0f};
        device.BindFramebuffer(heightmap->Framebuffer(0, 0));
        device.ReadPixels({x, z}, {1, 1}, true, &value);
        return value.r;
    };
    // 65 samples a side: the kernel's 8 x 8 groups end at 64, the remainder is the last row and column.
    const float expected = Hill(64, 40) / data->terrainSize.y;
    EXPECT_NEAR(texel(64, 40), expected, 1e-6f);
    EXPECT_NEAR(texel(40, 64), expected, 1e-6f);
    EXPECT_NEAR(texel(32, 32), Hill(32, 32) / data->terrainSize.y, 1e-6f);
}

TEST_F(TerrainDrawingTest, PaintingIntoALayersEditingCopyReachesItsTexture) {
    MakeTerrain();
    Terrain::TerrainLayer& layer = *data->terrainLayers.front();
    const Engine::Ref<Engine::RenderTexture> copy = layer.GetSplatControlRT();
    ASSERT_TRUE(copy);
    EXPECT_EQ(layer.GetSplatControlRT(), copy);
    Engine::Graphics::SetRenderTarget(copy);
    EXPECT_THAT(ReadBack()->GetPixel(0, 0), ::Testing::NearColor(Engine::Color{1, 0, 0, 0}));
    Engine::Graphics::ClearRenderTarget(false, true, {0, 0, 1, 0});
    layer.DirtySplatControl({0, 0, 4, 4});
    EXPECT_THAT(layer.splatControlTexture->GetPixel(3, 3), ::Testing::NearColor(Engine::Color{0, 0, 1, 0}));
    layer.ReleaseSplatControlRT();
}

TEST_F(TerrainDrawingTest, AMeshLayerIsDrawnInTheGroundMaterialInsteadOfItsOwn) {
    MakeTerrain();
    data->terrainLayers.clear();
    const Engine::Ref<Engine::MeshRenderer> plane = AddPlane("MeshGround", {32, 0.5f, 32}, 30.0f, Lit({0, 0, 1, 1}));
    plane->SetRenderingLayerMask(5);
    data->AddTerrainLayer(Engine::Ref<Engine::GameObject>(&plane->GetGameObject()),
                          Terrain::TerrainDrawDrivenType::CPUDriven);
    data->terrainLayers.front()->splatIdTexture = Solid({0, 0, 0, 0});
    data->terrainLayers.front()->splatControlTexture = Solid({1, 0, 0, 0});
    Shot("mesh");
    const Engine::Color ground = PixelAt({32, 0.5f, 20});
    EXPECT_GT(ground.g, 0.2f);
    EXPECT_LT(ground.b, ground.g * 0.5f);
    EXPECT_EQ(plane->RenderingLayerMask(), 0u);
    data->RemoveTerrainLayer(data->terrainLayers.front().get());
    EXPECT_EQ(plane->RenderingLayerMask(), 5u);
}

TEST_F(TerrainDrawingTest, ADepthPrePassThenEqualShadingDrawsTheSamePicture) {
    MakeTerrain();
    const auto plain = Shot("plain");
    terrainSetting->patch.usePreZPass = true;
    terrainSetting->MarkDirty();
    const auto preZ = Shot("prez");
    int differing = 0;
    for (int y = 0; y < kView; ++y) {
        for (int x = 0; x < kView; ++x) {
            const Engine::Color a = plain->GetPixel(x, y);
            const Engine::Color b = preZ->GetPixel(x, y);
            differing += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.03f ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(data->terrainLayers.front()->Renderer()->material->GetFloat("_ZTest"), 3.0f);
}

TEST_F(TerrainDrawingTest, PatchIdsAbove2048SurviveTheIdTexture) {
    MakeTerrain();
    data->terrainSize = {400, 16, 400};  // 50 x 50 patches of 8
    terrain->SetDirty(true);
    camera->GetTransform().SetPosition({200, 400, 200});
    camera->GetTransform().SetEulerAngles({90, 0, 0});
    camera->farClipPlane = 1000.0f;
    Frame();
    auto* gpu = dynamic_cast<Terrain::TerrainLayerRendererGPU*>(LayerRenderer());
    ASSERT_NE(gpu, nullptr);
    ASSERT_EQ(gpu->PatchCount(), 2500);
    const std::vector<uint32_t> args = gpu->ArgsBuffer()->GetElements<uint32_t>();
    const Engine::Ref<Engine::RenderTexture> ids = gpu->PatchIdsTexture();
    std::vector<Engine::Vector4> rows(static_cast<size_t>(ids->Width()) * static_cast<size_t>(ids->Height()));
    device.BindFramebuffer(ids->Framebuffer(0, 0));
    device.ReadPixels({0, 0}, {ids->Width(), ids->Height()}, true, rows.data());
    std::vector<int> seen(2500, 0);
    for (size_t b = 0; b < args.size() / 5; ++b) {
        for (uint32_t k = 0; k < args[b * 5 + 1]; ++k) {
            const float id = rows[b * 2500 + k].r;
            ASSERT_EQ(id, std::floor(id));
            ASSERT_GE(id, 0.0f);
            ASSERT_LT(id, 2500.0f);
            ++seen[static_cast<size_t>(id)];
        }
    }
    // Every patch is in view, and each is drawn exactly once.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 2500);
}

TEST_F(TerrainDrawingTest, TheCpuAndGpuPathsDrawTheSamePicture) {
    MakeTerrain();
    const auto gpu = Shot("gpu");
    terrainSetting->patch.useGPUDriven = false;
    terrain->SetDirty(true);
    const auto cpu = Shot("cpu");
    ASSERT_NE(dynamic_cast<Terrain::TerrainLayerRendererCPU*>(LayerRenderer()), nullptr);
    int differing = 0;
    int lit = 0;
    for (int y = 0; y < kView; ++y) {
        for (int x = 0; x < kView; ++x) {
            const Engine::Color a = gpu->GetPixel(x, y);
            const Engine::Color b = cpu->GetPixel(x, y);
            lit += a.r + a.g + a.b > 0.05f ? 1 : 0;
            differing += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.03f ? 1 : 0;
        }
    }
    EXPECT_GT(lit, kView * kView / 3);
    EXPECT_LE(differing, kView * kView / 200);
}

TEST_F(TerrainDrawingTest, TheHillCastsItsShadowOnTheGround) {
    sun->GetTransform().SetEulerAngles({20, 90, 0});  // low, shining towards +x
    MakeTerrain();
    Shot("shadow");
    const Engine::Color lee = PixelAt({46, 0, 32});
    const Engine::Color open = PixelAt({18, 0, 32});
    EXPECT_LT(lee.g, open.g * 0.7f);
}

TEST_F(TerrainDrawingTest, PatchesCastWithTheirOwnLodOnBothPaths) {
    sun->GetTransform().SetEulerAngles({20, 90, 0});
    MakeTerrain();
    // A cascade straight down over the whole terrain: every patch casts, each with the mesh of its LOD.
    const Engine::Matrix4x4 overhead = glm::ortho(-40.0f, 40.0f, -40.0f, 40.0f, 1.0f, 200.0f) *
                                       glm::lookAt(Engine::Vector3(32, 100, 32), Engine::Vector3(32, 0, 32), {0, 0, 1});
    Engine::ScriptableRenderContext renderContext;
    PipelineContext context{nullptr};
    context.context = &renderContext;
    context.terrainSetting = terrainSetting.Get();
    context.SetCamera(camera.Get());
    const auto castTriangles = [&](const Engine::Matrix4x4& cascade) {
        Engine::RenderStatistics& statistics = Engine::Service<Engine::DrawSubmitter>().Statistics();
        const int64_t before = statistics.triangles;
        LayerRenderer()->DrawShadowCaster(context, cascade);
        return statistics.triangles - before;
    };
    const int64_t finest = 64 * 8 * 8 * 2;
    std::vector<int64_t> cast;
    for (const bool gpu : {true, false}) {
        terrainSetting->patch.useGPUDriven = gpu;
        terrain->SetDirty(true);
        Shot(gpu ? "shadow-lod-gpu" : "shadow-lod-cpu");
        EXPECT_LT(PixelAt({46, 0, 32}).g, PixelAt({18, 0, 32}).g * 0.7f) << "the hill's shadow falls, gpu " << gpu;
        cast.push_back(castTriangles(overhead));
    }
    // The table gives a flat patch level 2 (2 x 2 quads) from 40 units on, level 1 (4 x 4) nearer. Only the two
    // patches centred on x = 28 and 36 of the first row lie within 40 units of the camera at (32, 30, -20).
    EXPECT_EQ(cast[0], 2 * 32 + 62 * 8);
    EXPECT_EQ(cast[0], cast[1]) << "both paths cast the same patches with the same meshes";

    terrainSetting->patch.useMeshLod = false;
    terrain->SetDirty(true);
    Shot();
    EXPECT_EQ(castTriangles(overhead), finest);

    // Slanting down at 45 degrees towards +x onto a tile over x in [44.7, 67.3] and z in [25, 39] (rows 3 and 4):
    // flat patches reach it from x = 40 on, and the hill's top of 12 brings in the patches from x = 32. Those from
    // x = 24 stay out by 0.7, though the terrain's whole height range of 16 would bring them in.
    const Engine::Vector3 target(56, 0, 32);
    const Engine::Matrix4x4 slanted =
        glm::ortho(-8.0f, 8.0f, -7.0f, 7.0f, 1.0f, 400.0f) *
        glm::lookAt(target - glm::normalize(Engine::Vector3(1, -1, 0)) * 200.0f, target, {0, 0, 1});
    EXPECT_EQ(castTriangles(slanted), 4 * 2 * 128);
}

TEST_F(TerrainDrawingTest, PatchesOfDifferentDetailMeetWithoutCracks) {
    // Looking down onto the hill, so that the whole view is terrain: any background pixel is a crack.
    camera->GetTransform().SetPosition({32, 30, 8});
    camera->GetTransform().SetEulerAngles({55, 0, 0});
    camera->fieldOfView = 40.0f;
    // Fine near the camera, coarse behind the hill's top: the levels change on its slopes.
    terrainSetting->patch.patchMeshLods = {{0, 0.0f, 1000.0f}, {2, 30.0f, 900.0f}, {3, 36.0f, 800.0f}};
    MakeTerrain();
    const auto picture = Shot("cracks");
    int holes = 0;
    for (int y = 0; y < kView; ++y) {
        for (int x = 0; x < kView; ++x) {
            const Engine::Color c = picture->GetPixel(x, y);
            holes += c.r + c.g + c.b < 0.02f ? 1 : 0;
        }
    }
    EXPECT_EQ(holes, 0);
}

TEST_F(TerrainDrawingTest, HiZRemovesThePatchesThatTheHillHides) {
    camera->GetTransform().SetPosition({32, 3, 12});
    camera->GetTransform().SetEulerAngles({0, 0, 0});
    MakeTerrain();
    const auto open = Shot("hiz-off");
    const uint32_t withoutHiz = DrawnPatches();
    cullingSetting->hiz.useHiz = true;
    cullingSetting->hiz.genHizMipmapCS = Engine::ComputeShader::Find("GenHizMipmap");
    const auto culled = Shot("hiz-on");
    const uint32_t withHiz = DrawnPatches();
    EXPECT_LT(withHiz, withoutHiz * 3 / 4);
    int differing = 0;
    for (int y = 0; y < kView; ++y) {
        for (int x = 0; x < kView; ++x) {
            const Engine::Color a = open->GetPixel(x, y);
            const Engine::Color b = culled->GetPixel(x, y);
            differing += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.03f ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST_F(TerrainDrawingTest, LevelsLeftInAReusedTextureOpenNoHolesAtTheEdgeOfTheView) {
    // The pool hands back a texture shaped like the patch level texture, still holding another user's values.
    const Engine::Ref<Engine::RenderTexture> stale =
        RenderTextures::GetRWTexture(64, "Stale", Engine::RenderTextureFormat::RFloat);
    Engine::Graphics::SetRenderTarget(stale);
    Engine::Graphics::ClearRenderTarget(false, true, {300.0f, 300.0f, 300.0f, 300.0f});
    RenderTextures::ReleaseTemporary(stale);
    // Down onto the middle of the terrain: every pixel is ground, the patches past the view are never drawn, and
    // the view takes in the outer strip of the patches next to them.
    camera->GetTransform().SetPosition({32, 26.5f, 32});
    camera->GetTransform().SetEulerAngles({90, 0, 0});
    camera->fieldOfView = 60.0f;
    MakeTerrain();
    const auto picture = Shot("stale-levels");
    // The renderer got that very texture, so the patches around the view read its values as their levels.
    auto* gpu = dynamic_cast<Terrain::TerrainLayerRendererGPU*>(LayerRenderer());
    ASSERT_NE(gpu, nullptr);
    ASSERT_EQ(gpu->PatchLodLevelTexture().Get(), stale.Get());
    int holes = 0;
    for (int y = 0; y < kView; ++y) {
        for (int x = 0; x < kView; ++x) {
            const Engine::Color c = picture->GetPixel(x, y);
            holes += c.r + c.g + c.b < 0.02f ? 1 : 0;
        }
    }
    EXPECT_EQ(holes, 0);
}

TEST_F(TerrainDrawingTest, APyramidOfFarDepthHidesNoPatchWhateverLevelItIsReadAt) {
    MakeTerrain();
    Shot();
    // Every texel of every level at the far plane: nothing may be removed, also where a patch's footprint is read
    // at an upper level from the right or top of the screen.
    auto pyramid = Engine::Create<Engine::RenderTexture>(
        Engine::RenderTextureDescriptor{.width = kView,
                                        .height = kView,
                                        .colorFormat = Engine::RenderTextureFormat::RFloat,
                                        .useMipMap = true,
                                        .mipCount = 8,
                                        .autoGenerateMips = false});
    for (int level = 0; level < 8; ++level) {
        Engine::Graphics::SetRenderTarget(pyramid, level);
        Engine::Graphics::ClearRenderTarget(false, true, {1, 1, 1, 1});
    }
    cullingSetting->hiz.useHiz = true;
    uint32_t withoutPyramid = 0;
    uint32_t withPyramid = 0;
    Probe probe([&](PipelineContext& context) {
        const Engine::Ref<Engine::RenderTexture> kept = context.lastHizMipmap;
        context.lastVpMatrix = Cameras::GetGpuVpMatrix(context);
        context.lastHizMipmap = nullptr;
        LayerRenderer()->Prepare(context);
        withoutPyramid = DrawnPatches();
        context.lastHizMipmap = pyramid;
        LayerRenderer()->Prepare(context);
        withPyramid = DrawnPatches();
        context.lastHizMipmap = kept;
    });
    AllowFeature("SrpEngine.Testing.Probe");
    Features::Instance().AddFeature(&probe, CameraTagFlag::MainCamera, PassEvent::AfterRenderingOpaques);
    Frame();
    Features::Instance().RemoveFeature(&probe);
    EXPECT_GT(withoutPyramid, 8u);
    EXPECT_EQ(withPyramid, withoutPyramid);
}

}  // namespace
}  // namespace SrpEngine::Testing
