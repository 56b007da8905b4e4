#include "PassSceneTest.h"
#include "render/core/passes/ForwardLight.h"
#include "render/core/passes/MainShadowmap.h"
#include "render/core/passes/PipelineShadowSetting.h"

namespace SrpEngine::Testing {
namespace {

class MainShadowmapTest : public PassSceneTest {
protected:
    /// Ground under the roof, and ground in the open, after a frame.
    std::pair<float, float> ShadedAndLit() {
        Frame();
        return {Brightness(PixelAt({0, 0, 0})), Brightness(PixelAt({5, 0, 2}))};
    }
};

TEST_F(MainShadowmapTest, TheRoofDarkensTheGroundBelowItOnlyWithShadowsOn) {
    const auto [openShade, openLit] = ShadedAndLit();
    EXPECT_GT(openLit, 1.5f);
    EXPECT_NEAR(openShade, openLit, 0.05f);  // Shadows are off in a new asset.

    asset->shadow.isSupportShadow = true;
    for (const auto cascades : {PipelineShadowSetting::ShadowCascadesOption::NoCascades,
                                PipelineShadowSetting::ShadowCascadesOption::TwoCascades,
                                PipelineShadowSetting::ShadowCascadesOption::FourCascades}) {
        SCOPED_TRACE(static_cast<int>(cascades));
        asset->shadow.shadowCascades = cascades;
        const auto [shade, lit] = ShadedAndLit();
        EXPECT_NEAR(lit, openLit, 0.05f);
        EXPECT_LT(shade, lit * 0.5f);
    }
    EXPECT_TRUE(MainShadowmap::Impl()->Shadowmap());

    // A light whose shadows are off casts none, and the atlas goes back.
    sun->shadows = Engine::LightShadows::None;
    const auto [offShade, offLit] = ShadedAndLit();
    EXPECT_NEAR(offShade, offLit, 0.05f);
    EXPECT_FALSE(MainShadowmap::Impl()->Shadowmap());
}

TEST_F(MainShadowmapTest, SoftShadowsFilterTheAtlasAndDarkenFromTheFirstFrame) {
    // The very first draw also makes the default textures, which must not take the atlas's place.
    asset->shadow.isSupportShadow = true;
    asset->shadow.isSupportSoftShadow = true;
    sun->shadows = Engine::LightShadows::Soft;
    const auto [shade, lit] = ShadedAndLit();
    EXPECT_TRUE(Engine::Shader::IsKeywordEnabled("_SHADOWS_SOFT"));
    EXPECT_EQ(Engine::Shader::GetGlobalVector("_MainLightShadowmapSize"),
              Engine::Vector4(1.0f / 1024.0f, 1.0f / 1024.0f, 1024.0f, 1024.0f));
    EXPECT_LT(shade, lit * 0.5f);
}

TEST_F(MainShadowmapTest, OnlyRenderersOnTheShadowLayersCast) {
    asset->shadow.isSupportShadow = true;
    roof->SetRenderingLayerMask(1);
    const auto [shade, lit] = ShadedAndLit();
    EXPECT_NEAR(shade, lit, 0.05f);
}

TEST_F(MainShadowmapTest, TwoCascadesSitSideBySideInAHalfHeightAtlas) {
    asset->shadow.isSupportShadow = true;
    Frame();
    EXPECT_EQ(MainShadowmap::Impl()->Shadowmap()->Height(), 1024);
    // Switching to two cascades takes an atlas of the new shape.
    asset->shadow.shadowCascades = PipelineShadowSetting::ShadowCascadesOption::TwoCascades;
    Frame();
    const MainShadowmap& shadows = *MainShadowmap::Impl();
    EXPECT_EQ(shadows.Shadowmap()->Width(), 1024);
    EXPECT_EQ(shadows.Shadowmap()->Height(), 512);
    const auto& slices = shadows.Cascades().slicesDatas;
    EXPECT_EQ(slices[0].offsetX, 0);
    EXPECT_EQ(slices[1].offsetX, 512);
    EXPECT_EQ(slices[1].offsetY, 0);
    EXPECT_EQ(slices[1].resolution, 512);
    // Beyond the last cascade every point maps to depth 0, where nothing is in shadow.
    EXPECT_EQ(shadows.Cascades().mainLightShadowMatrices[4], Engine::Matrix4x4(0.0f));
}

TEST_F(MainShadowmapTest, TheScreenSpacePassDarkensTheOpaquePictureInsteadOfTheLitShaders) {
    asset->shadow.isSupportShadow = true;
    asset->shadow.useScreenShadow = true;
    asset->shadow.screenShadowIntensity = 1.0f;
    asset->shadow.screenShadowShader = Engine::Shader::Find("Hidden/Corvane/ScreenSpaceShadow");
    asset->depthmap = DepthMapOption::DelayBlit;
    const auto [shade, lit] = ShadedAndLit();
    EXPECT_GT(lit, 1.5f);
    EXPECT_LT(shade, 0.1f);  // The screen colour is black at full intensity.
    EXPECT_TRUE(MainShadowmap::Impl()->IsUseScreenShadow());

    asset->shadow.screenShadowIntensity = 0.0f;
    const auto [none, alsoLit] = ShadedAndLit();
    EXPECT_NEAR(none, alsoLit, 0.05f);
}

TEST_F(MainShadowmapTest, OnlyTheCameraThatDrewTheShadowsResolvesThemOnScreen) {
    asset->shadow.isSupportShadow = true;
    asset->shadow.useScreenShadow = true;
    asset->shadow.screenShadowShader = Engine::Shader::Find("Hidden/Corvane/ScreenSpaceShadow");
    asset->depthmap = DepthMapOption::DelayBlit;
    // A second, untagged camera after the main one; the screen pass is still switched on when it draws.
    const auto other = Engine::GameObject::Create("other")->AddComponent<Engine::Camera>();
    other->depth = 1.0f;
    other->SetTargetTexture(Engine::Create<Engine::RenderTexture>(kSize, kSize, 24));
    size_t depthBefore = 0;
    size_t depthAfter = 0;
    int indexBefore = 0;
    int indexAfter = 0;
    bool screenShadowOn = false;
    Probe probe([&](PipelineContext& context) {
        RenderTarget& targets = *RenderTarget::Instance();
        screenShadowOn = MainShadowmap::Impl()->IsUseScreenShadow();
        depthBefore = targets.StackDepth();
        indexBefore = targets.IntermediateIndex();
        MainShadowmap::Impl()->ResolveScreenSpaceShadow(context);
        depthAfter = targets.StackDepth();
        indexAfter = targets.IntermediateIndex();
    });
    AllowFeature("SrpEngine.Testing.Probe");
    Features::Instance().AddFeature(&probe, CameraTagFlag::Untagged, PassEvent::AfterRenderingOpaques);
    Frame();
    Frame();
    Features::Instance().RemoveFeature(&probe);
    EXPECT_TRUE(screenShadowOn);
    EXPECT_EQ(depthAfter, depthBefore);
    EXPECT_EQ(indexAfter, indexBefore);
}

TEST_F(MainShadowmapTest, ASpotLightsShadowMatrixLooksDownItsConeAndASunHasNone) {
    const auto object = Engine::GameObject::Create("spot");
    object->GetTransform().SetPosition({0, 4, 0});
    object->GetTransform().SetEulerAngles({90, 0, 0});
    const auto spot = object->AddComponent<Engine::Light>();
    spot->type = Engine::LightType::Spot;
    spot->spotAngle = 90.0f;
    spot->range = 10.0f;
    bool spotFound = false;
    bool sunRefused = false;
    Engine::Matrix4x4 shadow(1.0f);
    Probe probe([&](PipelineContext& context) {
        const auto& lights = context.cullingResults->VisibleLights();
        for (int index = 0; index < static_cast<int>(lights.size()); ++index) {
            Engine::Matrix4x4 view;
            Engine::Matrix4x4 projection;
            Engine::Matrix4x4 matrix;
            const bool made =
                ShadowUtils::ExtractSpotLightMatrix(*context.cullingResults, index, matrix, view, projection);
            if (lights[static_cast<size_t>(index)].light == spot) {
                spotFound = made;
                shadow = matrix;
            } else {
                sunRefused = !made;
            }
        }
    });
    AllowFeature("SrpEngine.Testing.Probe");
    Features::Instance().AddFeature(&probe, CameraTagFlag::MainCamera, PassEvent::AfterRenderingOpaques);
    Frame();
    Features::Instance().RemoveFeature(&probe);
    ASSERT_TRUE(spotFound);
    EXPECT_TRUE(sunRefused);
    // Straight below the light: the middle of the map, between its near and far depths.
    const Engine::Vector4 below = shadow * Engine::Vector4(0, 0, 0, 1);
    EXPECT_NEAR(below.x / below.w, 0.5f, 1e-4f);
    EXPECT_NEAR(below.y / below.w, 0.5f, 1e-4f);
    EXPECT_GT(below.z / below.w, 0.0f);
    EXPECT_LT(below.z / below.w, 1.0f);
    // At 45 degrees off the axis, on the cone's edge: the side of the map.
    const Engine::Vector4 edge = shadow * Engine::Vector4(4, 0, 0, 1);
    const float side = edge.x / edge.w;
    EXPECT_NEAR(std::min(side, 1.0f - side), 0.0f, 1e-4f);
}

TEST(ShadowMathsTest, TilesHalveUntilTheCascadesFitAndSliceTransformsMoveIntoTheirTile) {
    EXPECT_EQ(ShadowUtils::GetMaxTileResolutionInAtlas(2048, 2048, 1), 2048);
    EXPECT_EQ(ShadowUtils::GetMaxTileResolutionInAtlas(2048, 2048, 2), 1024);
    EXPECT_EQ(ShadowUtils::GetMaxTileResolutionInAtlas(2048, 2048, 4), 1024);
    EXPECT_EQ(ShadowUtils::GetMaxTileResolutionInAtlas(1024, 1024, 4), 512);

    ShadowSliceData slice;
    slice.offsetX = 1024;
    slice.offsetY = 0;
    slice.resolution = 1024;
    ShadowUtils::ApplySliceTransform(slice, 2048, 1024);
    // The texture-space corner (1, 1) of the slice lands at the atlas's right top.
    const Engine::Vector4 corner = slice.shadowTransform * Engine::Vector4(1, 1, 0.5f, 1);
    EXPECT_FLOAT_EQ(corner.x, 1.0f);
    EXPECT_FLOAT_EQ(corner.y, 1.0f);
    EXPECT_FLOAT_EQ(corner.z, 0.5f);
}

TEST(ShadowMathsTest, SplitsClampInOrderAndKeepTheirOrderWhenTheBoundsCross) {
    using Option = PipelineShadowSetting::ShadowCascadesOption;
    struct Case {
        Option cascades;
        Engine::Vector3 splits;
        Engine::Vector3 clamped;
    };
    const Case cases[] = {
        {Option::FourCascades, {15, 10, 23.35f}, {9.9f, 10, 23.35f}},
        // Split 2 sits below split 1's lowest bound: the bounds cross and the upper one wins, keeping the order.
        {Option::FourCascades, {0.005f, 0.05f, 60}, {-0.05f, 0.05f, 50}},
        {Option::TwoCascades, {70, 10, 20}, {50, 0, 0}},
        {Option::NoCascades, {5, 10, 20}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.splits.x);
        PipelineShadowSetting setting;
        setting.shadowCascades = c.cascades;
        setting.csSplit1 = c.splits.x;
        setting.csSplit2 = c.splits.y;
        setting.csSplit3 = c.splits.z;
        setting.ClampSplits();
        EXPECT_NEAR(setting.csSplit1, c.clamped.x, 1e-5f);
        EXPECT_NEAR(setting.csSplit2, c.clamped.y, 1e-5f);
        EXPECT_NEAR(setting.csSplit3, c.clamped.z, 1e-5f);
    }
}

}  // namespace
}  // namespace SrpEngine::Testing
