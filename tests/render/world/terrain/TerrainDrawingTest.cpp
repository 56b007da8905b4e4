#include "TerrainScene.h"

#include <fstream>

namespace SrpEngine::Testing {
namespace {

using TerrainDrawingTest = TerrainScene;

TEST_F(TerrainDrawingTest, DrawsTheHillInItsGroundMaterial) {
    MakeTerrain();
    Frame();
    Frame();
    Engine::Graphics::SetRenderTarget(target);
    const auto picture = ReadBack();
    const auto png = picture->EncodeToPNG();
    std::ofstream("/tmp/terrain_gpu.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
    const Engine::Color hill = PixelAt({32, 12, 32});
    EXPECT_GT(hill.r, hill.g);
}

}  // namespace
}  // namespace SrpEngine::Testing
