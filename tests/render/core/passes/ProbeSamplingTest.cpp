#include "PassSceneTest.h"
#include "engine/graphics/Cubemap.h"
#include "engine/graphics/LightProbes.h"
#include "engine/graphics/RenderSettings.h"
#include "render/core/passes/LightProbeUtility.h"
#include "render/core/passes/ReflectionProbeUtility.h"

namespace SrpEngine::Testing {
namespace {

TEST_F(PassSceneTest, ACustomDrawIsLitByTheProbeThatItsBlockCarries) {
    Engine::RenderSettings& settings = Engine::Service<Engine::RenderSettings>();
    settings.ambientProbe = Engine::SphericalHarmonicsL2::Constant({0, 0, 0, 1});
    settings.Apply();
    settings.ambientProbe = Engine::SphericalHarmonicsL2::Constant({1, 1, 1, 1});
    Engine::PropertySheet block;
    LightProbeUtility::SampleLightProbe(Engine::Vector3(0, 0, 0), block);

    const auto material = Lit({1, 1, 1, 1});
    material->SetColor("_GlossyEnvironmentColor", {0, 0, 0, 1});
    const auto draw = [&](const Engine::PropertySheet* sheet) {
        const auto out = Target(4, 4);
        Engine::Graphics::DrawMeshNow(*ground->DrawnMesh(),
                                      Engine::MakeTRS({0, 0, 0}, Engine::FromEuler({-90, 0, 0}), Engine::Vector3(0.5f)),
                                      material.Get(), 0, 0, sheet);
        return Brightness(ReadBack()->GetPixel(2, 2));
    };
    EXPECT_LT(draw(nullptr), 0.05f);
    EXPECT_GT(draw(&block), 1.0f);
}

TEST_F(PassSceneTest, CustomDrawsTakeTheSceneProbesBlendedAtTheirPoints) {
    // Red light on the left of a cube of probes, blue on the right.
    std::vector<Engine::Vector3> positions;
    std::vector<Engine::SphericalHarmonicsL2> colours;
    for (int corner = 0; corner < 8; ++corner) {
        positions.emplace_back((corner & 1) ? 4 : -4, (corner & 2) ? 4 : -4, (corner & 4) ? 4 : -4);
        colours.push_back(Engine::SphericalHarmonicsL2::Constant(positions.back().x < 0 ? Engine::Color{1, 0, 0, 1}
                                                                                        : Engine::Color{0, 0, 1, 1}));
    }
    auto probes = Engine::Create<Engine::LightProbes>();
    probes->SetProbes(positions, colours);
    Engine::Service<Engine::LightmapSettings>().lightProbes = probes;

    // The constant term of a channel is the w of its first vector: red at index 0, blue at index 2.
    const auto constants = [](const Engine::PropertySheet& block, std::string_view name, size_t first) {
        const Engine::PropertySheet::Value* value = block.Find(Engine::PropertyId(name));
        const float* floats = block.Floats(*value);
        return Engine::Vector2(floats[first * 4 + 3], floats[first * 4 + 2 * 4 + 3]);
    };
    Engine::PropertySheet left;
    LightProbeUtility::SampleLightProbe(Engine::Vector3(-2, 0, 0), left);
    Engine::PropertySheet right;
    LightProbeUtility::SampleLightProbe(Engine::Vector3(2, 0, 0), right);
    // At x = -2 the red probes weigh 6 / 8; the packed constant term is the colour over the constant basis.
    const Engine::Vector2 leftLight = constants(left, "_AmbientProbe", 0) * 0.282095f;
    EXPECT_NEAR(leftLight.x, 0.75f, 1e-3f);
    EXPECT_NEAR(leftLight.y, 0.25f, 1e-3f);

    // Many points: seven vectors each, in order, the same as one point at a time.
    Engine::PropertySheet many;
    const std::array<Engine::Vector3, 2> points{Engine::Vector3(-2, 0, 0), Engine::Vector3(2, 0, 0)};
    LightProbeUtility::SampleLightProbe(points, many);
    EXPECT_EQ(constants(many, "_InstanceProbes", 0), constants(left, "_AmbientProbe", 0));
    EXPECT_EQ(constants(many, "_InstanceProbes", 7), constants(right, "_AmbientProbe", 0));
    EXPECT_EQ(constants(many, "_AmbientProbe", 0), constants(left, "_AmbientProbe", 0));
}

TEST_F(PassSceneTest, TheFirstTwoVisibleProbesWithTexturesFillTheTwoSlots) {
    const auto make = [](const Engine::Vector3& position, bool textured) {
        const auto object = Engine::GameObject::Create("probe");
        object->GetTransform().SetPosition(position);
        auto probe = object->AddComponent<Engine::ReflectionProbe>();
        if (textured) {
            probe->bakedTexture = Engine::Create<Engine::Cubemap>(1, Engine::TextureFormat::RGBA32, false);
        }
        return probe;
    };
    make({0, 0, 0}, false);
    make({0, 0, 0}, true);
    make({0, 0, 0}, true);
    make({0, 0, 0}, true);
    make({0, 0, -500}, true);  // Behind the camera.
    std::vector<Engine::Ref<Engine::Texture>> textures;
    for (const auto* probe : Engine::ReflectionProbe::EnabledProbes()) {
        textures.push_back(probe->ProbeTexture());
    }
    Engine::PropertySheet block;
    AllowFeature("SrpEngine.Testing.Probe");
    Probe probe([&](PipelineContext& context) { ReflectionProbeUtility::SampleReflectionProbe(context, block); });
    Features::Instance().AddFeature(&probe, CameraTagFlag::MainCamera, PassEvent::AfterRenderingOpaques);
    Frame();
    Features::Instance().RemoveFeature(&probe);
    EXPECT_EQ(block.GetTexture(Engine::PropertyId("_ReflectionCube")), textures[1]);
    EXPECT_EQ(block.GetTexture(Engine::PropertyId("_ReflectionCube1")), textures[2]);
    EXPECT_EQ(block.GetVector(Engine::PropertyId("_ReflectionProbeBoxMin")).w, 1.0f);
    EXPECT_EQ(block.GetVector(Engine::PropertyId("_ReflectionProbeBoxMin1")).w, 0.0f);
    EXPECT_EQ(block.GetVector(Engine::PropertyId("_ReflectionProbeBoxMax")), Engine::Vector4(5, 5, 5, 0));
}

}  // namespace
}  // namespace SrpEngine::Testing
