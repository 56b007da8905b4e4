#include "PassSceneTest.h"
#include "render/core/passes/DepthMap.h"

namespace SrpEngine::Testing {
namespace {

class DepthMapTest : public PassSceneTest {
protected:
    DepthMapTest() {
        AllowFeature("SrpEngine.Testing.Probe");
        Features::Instance().AddFeature(&probe, CameraTagFlag::MainCamera, PassEvent::AfterRenderingOpaques);
    }
    ~DepthMapTest() override { Features::Instance().RemoveFeature(&probe); }

    /// The red channel of a float target at a pixel.
    static float ValueAt(const Engine::Ref<Engine::RenderTexture>& texture, int x, int y) {
        Engine::Graphics::SetRenderTarget(texture);
        return ReadBack()->GetPixel(x, y).r;
    }

    Engine::Vector2Int GroundPixel() {
        const Engine::Vector3 screen = camera->WorldToScreenPoint({5, 0, 2});
        return {static_cast<int>(screen.x), static_cast<int>(screen.y)};
    }

    Engine::Ref<Engine::RenderTexture> seen;
    Probe probe{[this](PipelineContext&) { seen = CopyGlobal("_CameraDepthTexture"); }};
};

TEST_F(DepthMapTest, TheDelayedCopyHoldsTheOpaqueDepthAndTheFarPlaneWhereNothingIs) {
    asset->depthmap = DepthMapOption::DelayBlit;
    Frame();
    ASSERT_TRUE(seen);
    const Engine::Vector2Int ground = GroundPixel();
    const float depth = ValueAt(seen, ground.x, ground.y);
    EXPECT_GT(depth, 0.5f);
    EXPECT_LT(depth, 1.0f);
    EXPECT_EQ(ValueAt(seen, 32, kSize - 1), 1.0f);  // The sky.
}

TEST_F(DepthMapTest, AutomaticModeMakesNoDepthMapForACameraThatAsksForNoneAndPreDrawsOnRequest) {
    Frame();
    EXPECT_FALSE(seen);
    probe.flags = AttributeFlag::ExpensivePreDepthMap | AttributeFlag::DepthMap;
    Frame();
    ASSERT_TRUE(seen);
    EXPECT_EQ(DepthMap::Impl()->drawMode, DepthMap::DrawMode::PreDraw);
    const Engine::Vector2Int ground = GroundPixel();
    EXPECT_LT(ValueAt(seen, ground.x, ground.y), 1.0f);
}

TEST_F(DepthMapTest, TheComputeCopyFillsTheWholeMapEvenWhereGroupsOverhangAndIsHandedOutOnlyOnceMade) {
    const auto odd = Engine::Create<Engine::RenderTexture>(70, 40, 24);
    camera->SetTargetTexture(odd);
    asset->depthmap = DepthMapOption::DelayBlit;
    asset->gpuDrivenFlag = GPUDrivenFlag::GenDepthMap;
    PipelineContext context(asset.Get());
    context.gpuDrivenFlag = GPUDrivenFlag::GenDepthMap;
    Frame();
    const Engine::Ref<Engine::RenderTexture>& map = DepthMap::Impl()->GpuDepthMap();
    ASSERT_TRUE(map);
    EXPECT_EQ(map->Width(), 70);
    EXPECT_EQ(map->Height(), 40);
    EXPECT_EQ(DepthMap::GetDepthmapIdentifier(context).texture, map);
    // Bound under its name, so that shaders sampling the camera's depth read the copy.
    EXPECT_EQ(Engine::Shader::Globals().GetTexture(Engine::PropertyId("_CameraDepthTexture")), map);
    // 70 x 40 is 2.19 x 2.5 groups: the last column and row lie in groups that truncation would drop.
    Engine::Graphics::SetRenderTarget(map);
    const auto pixels = ReadBack();
    EXPECT_EQ(pixels->GetPixel(69, 39).r, 1.0f);  // The sky at the far corner, written.
    EXPECT_GT(pixels->GetPixel(69, 0).r, 0.5f);
    EXPECT_LT(pixels->GetPixel(69, 0).r, 1.0f);  // The ground at the near corner.

    // A camera that makes no copy in this frame gets no stale map.
    asset->depthmap = DepthMapOption::Auto;
    Frame();
    EXPECT_EQ(DepthMap::GetDepthmapIdentifier(context).nameId, Engine::PropertyId("_CameraDepthTexture"));
}

}  // namespace
}  // namespace SrpEngine::Testing
