#include "PassSceneTest.h"
#include "engine/content/Resources.h"
#include "render/core/passes/ForwardLight.h"
#include "render/core/passes/MainShadowmap.h"
#include "render/core/passes/PipelineShadowSetting.h"
#include "render/environment/post/PostModule.h"

namespace SrpEngine::Testing {
namespace {

class MainShadowmapTest : public PassSceneTest {
protected:
    /// Ground under the roof, and ground in the open, after a frame.
    std::pair<float, float> ShadedAndLit() {
        Frame();
        return {Brightness(PixelAt({0, 0, 0})), Brightness(PixelAt({5, 0, 2}))};
    }

    /// A figure's body: an upright eight-sided prism open at both ends, its faces lit flat, standing at `foot`.
    Engine::Ref<Engine::MeshRenderer> AddFigure(const Engine::Vector3& foot, float radius, float height) {
        constexpr int kSides = 8;
        std::vector<Engine::Vector3> vertices;
        std::vector<Engine::Vector3> normals;
        std::vector<int> triangles;
        for (int side = 0; side < kSides; ++side) {
            const float from = glm::two_pi<float>() * static_cast<float>(side) / kSides;
            const float to = glm::two_pi<float>() * static_cast<float>(side + 1) / kSides;
            const float middle = (from + to) * 0.5f;
            const Engine::Vector3 normal(std::cos(middle), 0.0f, std::sin(middle));
            const auto base = static_cast<int>(vertices.size());
            for (const float angle : {from, to}) {
                const Engine::Vector3 rim(std::cos(angle) * radius, 0.0f, std::sin(angle) * radius);
                vertices.push_back(rim);
                vertices.push_back(rim + Engine::Vector3(0, height, 0));
                normals.insert(normals.end(), {normal, normal});
            }
            for (const int index : {0, 1, 2, 2, 1, 3}) {
                triangles.push_back(base + index);
            }
        }
        auto mesh = Engine::Create<Engine::Mesh>();
        mesh->SetVertices(vertices);
        mesh->SetNormals(normals);
        mesh->SetTriangles(triangles, 0);
        const auto object = Engine::GameObject::Create("figure");
        object->GetTransform().SetPosition(foot);
        object->AddComponent<Engine::MeshFilter>()->SetSharedMesh(mesh);
        auto renderer = object->AddComponent<Engine::MeshRenderer>();
        renderer->SetSharedMaterial(Lit({1, 1, 1, 1}));
        renderer->SetRenderingLayerMask(1 | 4);
        return renderer;
    }

    /// The receivers' rule: the first cascade whose sphere holds the point, or the count when none does.
    static int CascadeOf(const MainShadowmap& shadows, const Engine::Vector3& point, int count) {
        for (int i = 0; i < count; ++i) {
            const Engine::Vector4& sphere = shadows.Cascades().cascadeSplitDistances[static_cast<size_t>(i)];
            if (glm::distance(Engine::Vector3(sphere), point) < sphere.w) {
                return i;
            }
        }
        return count;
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

TEST_F(MainShadowmapTest, EachCascadeOfEveryShapeReadsTheTileThatItsCastersWereDrawnInto) {
    using Option = PipelineShadowSetting::ShadowCascadesOption;
    using Resolution = PipelineShadowSetting::ShadowResolution;
    // The ground under the roof is 11.3 m from the camera: the shadow distance moves it from cascade to cascade.
    struct Case {
        Option cascades;
        int count;
        float shadowDistance;
        int cascade;
    };
    const Case cases[] = {
        {Option::FourCascades, 4, 400, 0}, {Option::FourCascades, 4, 140, 1}, {Option::FourCascades, 4, 70, 2},
        {Option::FourCascades, 4, 25, 3},  {Option::TwoCascades, 2, 400, 0},  {Option::TwoCascades, 2, 70, 1},
        {Option::NoCascades, 1, 70, 0},
    };
    for (const Resolution resolution : {Resolution::Size2048, Resolution::Size1024}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "cascades " << c.count << ", distance " << c.shadowDistance
                                            << ", resolution " << static_cast<int>(resolution));
            // A new record each time: the split clamp writes the splits that fewer cascades do not use.
            asset->shadow = PipelineShadowSetting{};
            asset->shadow.isSupportShadow = true;
            asset->shadow.shadowResolution = resolution;
            asset->shadow.shadowCascades = c.cascades;
            asset->shadow.shadowDistance = c.shadowDistance;
            const auto [shade, lit] = ShadedAndLit();
            ASSERT_EQ(CascadeOf(*MainShadowmap::Impl(), {0, 0, 0}, c.count), c.cascade);
            EXPECT_GT(lit, 1.5f);
            EXPECT_LT(shade, lit * 0.5f);
            // Cascades that this frame did not draw hold no point, whatever the frame before drew.
            const Engine::Vector4 radii = Engine::Shader::GetGlobalVector("_CascadeShadowSplitSphereRadii");
            for (int i = c.count; c.count > 1 && i < 4; ++i) {
                EXPECT_EQ(radii[i], 0.0f);
            }
        }
    }
}

TEST_F(MainShadowmapTest, EveryShippedLevelWithShadowsShowsAFiguresShadowAtTheFollowCamerasDistance) {
    // The game's follow camera: 16 m behind and 5 m above a figure's shoulders, 50 degrees high on a wide picture.
    target = Engine::Create<Engine::RenderTexture>(320, 180, 24);
    camera->SetTargetTexture(target);
    camera->fieldOfView = 50.0f;
    camera->GetTransform().SetPosition({0, 5.8f, -16});
    camera->GetTransform().LookAt({0, 1, 0});
    // A figure's size, with the sun behind it, so that its shadow falls towards the camera.
    roof->GetGameObject().SetActive(false);
    AddFigure({0, 0, 0}, 0.25f, 1.7f);
    sun->GetTransform().SetEulerAngles({45, 180, 0});
    RegisterPostTypes(types);
    int levelsWithShadows = 0;
    for (const char* level : {"Perfect", "Good", "Normal", "Low"}) {
        SCOPED_TRACE(level);
        const auto shipped =
            Engine::Resources::Load<WexRenderPipelineAsset>(std::string("pipeline/QVPipelineAsset_") + level);
        ASSERT_TRUE(shipped);
        asset->shadow = shipped->shadow;
        Frame();
        const float shade = Brightness(PixelAt({0, 0, -1.2f}));
        const float lit = Brightness(PixelAt({1.5f, 0, -1.2f}));
        EXPECT_GT(lit, 1.0f);
        if (shipped->shadow.isSupportShadow) {
            ++levelsWithShadows;
            EXPECT_LT(shade, lit * 0.5f);
        } else {
            EXPECT_NEAR(shade, lit, 0.05f);
        }
    }
    EXPECT_EQ(levelsWithShadows, 2);  // The two higher levels.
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
