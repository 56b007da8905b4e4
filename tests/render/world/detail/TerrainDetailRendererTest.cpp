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

class TerrainDetailRendererTest : public DetailScene {
protected:
    /// Two frames of the CPU path: the first registers the points and starts the culling job, the second delivers
    /// its results and draws.
    Engine::Ref<Engine::Texture2D> DrawCpu(TerrainDetailRendererCPU& renderer) {
        for (int frame = 0; frame < 2; ++frame) {
            BeginFrame();
            renderer.Prepare(context);
            terrainData->terrainDetailCullings->Culling(context);
            renderer.Draw(context);
        }
        return Picture();
    }

    /// Frames of the GPU path until the read-back of the batch counters has come: until then a batch that has not
    /// been seen with points is skipped.
    Engine::Ref<Engine::Texture2D> DrawGpu(TerrainDetailRendererGPU& renderer, int frames = 3) {
        for (int frame = 0; frame < frames; ++frame) {
            BeginFrame();
            renderer.Prepare(context);
            renderer.Draw(context);
            Engine::AsyncGPUReadback::WaitAllRequests();
        }
        return Picture();
    }

    static void Save(const Engine::Texture2D& picture, const std::string& name) {
        Engine::PixelImage image{picture.Width(), picture.Height(), 4, {}};
        for (const Engine::Color32& pixel : picture.GetPixels32()) {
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
    EXPECT_GT(GrassPixels(*cpuPicture, 0, 0, kWidth, kHeight), kWidth * kHeight / 10) << "the field is drawn";
    EXPECT_LT(MeanDifference(*cpuPicture, *gpuPicture), 0.01f);
}

}  // namespace
}  // namespace Testing
