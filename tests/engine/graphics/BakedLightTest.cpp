#include "GraphicsTest.h"
#include "engine/base/Error.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Culling.h"
#include "engine/graphics/LightProbes.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/RenderContext.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/scene/Transform.h"

namespace Engine {
namespace {

/// The colour that light from every direction gives, the constant part of the harmonics.
Color Ambient(const SphericalHarmonicsL2& light) {
    return light.Evaluate(kUp);
}

/// Probes at the corners of a grid of `steps` points a side over [0, 2], each lit with (x, y, z) / 2, a light that
/// varies linearly through space and so is exactly what blending by barycentric weights gives back inside the grid.
Ref<LightProbes> GridProbes(int steps) {
    std::vector<Vector3> positions;
    std::vector<SphericalHarmonicsL2> probes;
    for (int x = 0; x < steps; ++x) {
        for (int y = 0; y < steps; ++y) {
            for (int z = 0; z < steps; ++z) {
                const Vector3 position = Vector3(x, y, z) * (2.0f / static_cast<float>(steps - 1));
                positions.push_back(position);
                probes.push_back(SphericalHarmonicsL2::Constant({position.x / 2, position.y / 2, position.z / 2, 1}));
            }
        }
    }
    auto set = Create<LightProbes>();
    set->SetProbes(positions, probes);
    return set;
}

class BakedLightTest : public Testing::GraphicsTest {
protected:
    BakedLightTest() {
        Service<RenderSettings>().ambientProbe = SphericalHarmonicsL2::Constant(kBlack);
        Service<RenderSettings>().reflectionIntensity = 0.0f;
        target = Create<RenderTexture>(16, 16, 24);
        camera = GameObject::Create("camera")->AddComponent<Camera>();
        camera->SetTargetTexture(target);
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = kBlack;
        camera->GetTransform().SetPosition({0, 0, -5});
        material = Create<Material>(Shader::Find("Corvane/Lit"));
        material->SetFloat("_Smoothness", 0.0f);
    }

    /// A lit quad of 2x2 units facing the camera.
    Ref<MeshRenderer> AddQuad(const Vector3& position) {
        auto mesh = Create<Mesh>();
        mesh->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, -1, 0}, {1, 1, 0}});
        mesh->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
        mesh->SetUVs(0, {{0, 0}, {0, 1}, {1, 0}, {1, 1}});
        mesh->SetUVs(1, {{0, 0}, {0, 1}, {1, 0}, {1, 1}});
        mesh->SetTriangles({0, 1, 2, 2, 1, 3}, 0);
        const auto object = GameObject::Create("quad");
        object->GetTransform().SetPosition(position);
        object->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
        auto renderer = object->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(material);
        return renderer;
    }

    Ref<Texture2D> Frame() {
        runtime.StepFrame();
        Graphics::SetRenderTarget(target);
        return ReadBack();
    }

    Ref<RenderTexture> target;
    Ref<Camera> camera;
    Ref<Material> material;
};

TEST_F(BakedLightTest, BlendingInsideTheProbesGivesBackLightThatVariesLinearly) {
    // Two and three points a side: the corners of each cube lie on one sphere, which the tetrahedra must survive.
    for (const int steps : {2, 3}) {
        const auto probes = GridProbes(steps);
        EXPECT_GT(probes->TetrahedronCount(), 0) << steps;
        for (const Vector3& point : {Vector3(1, 1, 1), Vector3(0.2f, 1.7f, 0.4f), Vector3(1.9f, 0.1f, 1.3f),
                                     Vector3(0.5f, 0.5f, 1.5f), Vector3(2, 2, 0)}) {
            SphericalHarmonicsL2 light;
            ASSERT_TRUE(probes->Interpolate(point, light));
            const Color color = Ambient(light);
            EXPECT_NEAR(color.r, point.x / 2, 1e-3f) << steps << " at " << point.x << ", " << point.y;
            EXPECT_NEAR(color.g, point.y / 2, 1e-3f) << steps << " at " << point.x << ", " << point.y;
            EXPECT_NEAR(color.b, point.z / 2, 1e-3f) << steps << " at " << point.x << ", " << point.y;
        }
        // Beyond the face at x = 2 the light of that face carries on.
        SphericalHarmonicsL2 outside;
        probes->Interpolate({3, 1, 1}, outside);
        EXPECT_NEAR(Ambient(outside).r, 1.0f, 1e-3f) << steps;
        EXPECT_NEAR(Ambient(outside).g, 0.5f, 1e-3f) << steps;
        EXPECT_NEAR(Ambient(outside).b, 0.5f, 1e-3f) << steps;
    }
}

TEST_F(BakedLightTest, FewOrFlatProbesBlendByNearnessAndBadSetsAreRefused) {
    auto probes = Create<LightProbes>();
    SphericalHarmonicsL2 light;
    EXPECT_FALSE(probes->Interpolate({0, 0, 0}, light));

    // A square in one plane has no tetrahedra: its centre takes the average, a corner its own probe.
    probes->SetProbes({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}},
                      {SphericalHarmonicsL2::Constant({1, 0, 0, 1}), SphericalHarmonicsL2::Constant({0, 1, 0, 1}),
                       SphericalHarmonicsL2::Constant({0, 0, 1, 1}), SphericalHarmonicsL2::Constant({1, 1, 1, 1})});
    EXPECT_EQ(probes->TetrahedronCount(), 0);
    probes->Interpolate({0.5f, 0, 0.5f}, light);
    EXPECT_THAT(Ambient(light), Testing::NearColor(Color{0.5f, 0.5f, 0.5f, Ambient(light).a}));
    probes->Interpolate({1, 0, 0}, light);
    EXPECT_THAT(Ambient(light), Testing::NearColor(Color{0, 1, 0, Ambient(light).a}));

    EXPECT_THROW(probes->SetProbes({{0, 0, 0}}, {}), Error);
    EXPECT_THROW(probes->SetProbes({{std::nanf(""), 0, 0}}, {SphericalHarmonicsL2()}), Error);
    EXPECT_EQ(probes->Count(), 4);
}

TEST_F(BakedLightTest, RenderersTakeTheProbesLightAtTheirCentre) {
    // Red probes on the left half of a cube around the scene, blue ones on the right.
    std::vector<Vector3> positions;
    std::vector<SphericalHarmonicsL2> colours;
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 position((corner & 1) ? 4 : -4, (corner & 2) ? 4 : -4, (corner & 4) ? 4 : -4);
        positions.push_back(position);
        colours.push_back(SphericalHarmonicsL2::Constant(position.x < 0 ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1}));
    }
    auto probes = Create<LightProbes>();
    probes->SetProbes(positions, colours);
    Service<LightmapSettings>().lightProbes = probes;
    const auto left = AddQuad({-1.5f, 0, 0});
    AddQuad({1.5f, 0, 0});

    // At x = -1.5 the left probes weigh (4 + 1.5) / 8; at x = 1.5 the right ones do.
    const auto pixels = Frame();
    const Color leftColor = pixels->GetPixel(4, 8);
    const Color rightColor = pixels->GetPixel(12, 8);
    EXPECT_NEAR(leftColor.r / (leftColor.r + leftColor.b), 0.6875f, 0.05f);
    EXPECT_NEAR(rightColor.b / (rightColor.r + rightColor.b), 0.6875f, 0.05f);
    EXPECT_GT(leftColor.r, 0.4f);

    // Moving the renderer moves its light; switching the probes off leaves the black ambient probe.
    left->GetGameObject().GetTransform().SetPosition({-1.5f, 0, 0.001f});
    probes->SetBakedProbes(std::vector<SphericalHarmonicsL2>(8, SphericalHarmonicsL2::Constant({0, 1, 0, 1})));
    EXPECT_GT(Frame()->GetPixel(4, 8).g, 0.5f);
    left->SetLightProbeUsage(LightProbeUsage::Off);
    EXPECT_THAT(Frame()->GetPixel(4, 8), Testing::NearColor(Color{0, 0, 0, 1}));
    Service<LightmapSettings>().lightProbes = nullptr;
    EXPECT_THAT(Frame()->GetPixel(12, 8), Testing::NearColor(Color{0, 0, 0, 1}));
}

TEST_F(BakedLightTest, ALightmappedRendererShowsItsLightmapAndAMissingOneFallsBackToTheAmbientLight) {
    // Green on the left half, red on the right.
    auto lightmap = Create<Texture2D>(4, 1, TextureFormat::RGBA32, false);
    for (int x = 0; x < 4; ++x) {
        lightmap->SetPixel(x, 0, x < 2 ? Color{0, 1, 0, 1} : Color{1, 0, 0, 1});
    }
    lightmap->Apply();
    Service<LightmapSettings>().lightmaps = {LightmapData{lightmap, nullptr}};
    const auto renderer = AddQuad({0, 0, 0});
    renderer->SetLightmapIndex(0);
    // A quarter of the lightmap over the quad: its centre reads the first texel's centre.
    renderer->SetLightmapScaleOffset({0.25f, 1, 0, 0});
    const Color lit = Frame()->GetPixel(8, 8);
    EXPECT_GT(lit.g, 0.5f);
    EXPECT_LT(lit.r, 0.1f);

    renderer->SetLightmapScaleOffset({0.25f, 1, 0.5f, 0});
    EXPECT_GT(Frame()->GetPixel(8, 8).r, 0.5f);

    renderer->SetLightmapIndex(3);
    EXPECT_THAT(Frame()->GetPixel(8, 8), Testing::NearColor(Color{0, 0, 0, 1}));
}

TEST_F(BakedLightTest, DrawsThatDoNotAskForBakedLightTakeTheAmbientLight) {
    auto probes = Create<LightProbes>();
    probes->SetProbes({{0, 0, 0}}, {SphericalHarmonicsL2::Constant({0, 1, 0, 1})});
    Service<LightmapSettings>().lightProbes = probes;
    AddQuad({0, 0, 0});
    camera->SetEnabled(false);  // Drawn by hand below, with and without per-object data.
    const auto draw = [&](int perObjectData) {
        ScriptableRenderContext context;
        context.SetupCameraProperties(*camera);
        Graphics::ClearRenderTarget(true, true, kBlack);
        ScriptableCullingParameters parameters;
        CullingSystem::TryGetCullingParameters(*camera, parameters);
        DrawingSettings drawing;
        drawing.SetShaderPassName(0, "Forward");
        drawing.perObjectData = perObjectData;
        FilteringSettings filtering;
        filtering.renderQueueRange = RenderQueueRange::Opaque();
        context.DrawRenderers(context.Cull(parameters), drawing, filtering);
        const Color color = ReadBack()->GetPixel(8, 8);
        Service<CullingSystem>().EndFrame();
        return color;
    };
    EXPECT_GT(draw(kPerObjectLightProbe).g, 0.5f);
    EXPECT_THAT(draw(0), Testing::NearColor(Color{0, 0, 0, 1}));
}

}  // namespace
}  // namespace Engine
