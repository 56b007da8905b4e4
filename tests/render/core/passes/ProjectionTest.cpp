#include "PassSceneTest.h"
#include "render/core/passes/Projection.h"

namespace SrpEngine::Testing {
namespace {

class ProjectionTest : public PassSceneTest {
protected:
    ProjectionTest() {
        sun->shadows = Engine::LightShadows::None;
        const auto object = Engine::GameObject::Create("projector");
        object->GetTransform().SetPosition({5, 5, 2});
        object->GetTransform().SetEulerAngles({90, 0, 0});  // Looking straight down.
        projector = object->AddComponent<Engine::Projector>();
        projector->orthographic = true;
        projector->orthographicSize = 1.0f;
        projector->nearClipPlane = 0.1f;
        projector->farClipPlane = 10.0f;
        projector->material = Engine::Create<Engine::Material>(Engine::Shader::Find("Corvane/Projector"));
        projector->material->SetColor("_Color", {0, 0, 0, 1});
    }

    template <class T>
    std::shared_ptr<T> Register(const std::string& fullName) {
        AllowFeature(fullName);
        auto feature = std::make_shared<T>();
        Features::Instance().AddFeature(feature, CameraTagFlag::MainCamera, PassEvent::AfterRenderingOpaques);
        return feature;
    }

    Engine::Ref<Engine::Projector> projector;
};

TEST_F(ProjectionTest, ItsMaterialDarkensTheReceiversInsideItsFrustumOnly) {
    const auto feature = Register<Projection>("SrpEngine.Projection");
    feature->SetProjector(projector);
    Frame();
    EXPECT_LT(Brightness(PixelAt({5, 0, 2})), 0.1f);
    EXPECT_GT(Brightness(PixelAt({2, 0, 2})), 1.5f);

    feature->SetIsDraw(false);
    Frame();
    EXPECT_GT(Brightness(PixelAt({5, 0, 2})), 1.5f);

    // Moving the projector moves what it covers, without a new SetProjector.
    feature->SetIsDraw(true);
    projector->GetTransform().SetPosition({2, 5, 2});
    Frame();
    EXPECT_LT(Brightness(PixelAt({2, 0, 2})), 0.1f);
    EXPECT_GT(Brightness(PixelAt({5, 0, 2})), 1.5f);
}

TEST_F(ProjectionTest, AShadowProjectorDarkensWhereItsCastersStandAndNowhereElse) {
    roof->GetGameObject().SetLayer(9);
    projector->GetTransform().SetPosition({0, 6, 0});
    projector->orthographicSize = 3.0f;
    projector->material->EnableKeyword("_SHADOW_PROJECTOR");
    const auto caster = Engine::Create<Engine::Material>(Engine::Shader::Find("Hidden/Corvane/ShadowProjectorCaster"));
    const auto feature = Register<ShadowProject>("SrpEngine.ShadowProject");
    feature->SetProjector(projector, 1 << 9, caster, RtDimensionSize::Full);
    Frame();
    EXPECT_LT(Brightness(PixelAt({0, 0, 0})), 0.1f);     // Under the roof.
    EXPECT_GT(Brightness(PixelAt({2.5f, 0, 0})), 1.5f);  // In the frustum, but no caster above.
}

TEST(ProjectorShapeTest, CornersAndTheDepthRowFollowTheProjector) {
    Engine::Runtime runtime{{.frameStep = 0.02}};
    const auto object = Engine::GameObject::Create("projector");
    auto shape = object->AddComponent<Engine::Projector>();
    shape->fieldOfView = 90.0f;
    shape->aspectRatio = 1.0f;
    shape->nearClipPlane = 1.0f;
    shape->farClipPlane = 11.0f;
    Projection projection;
    projection.SetProjector(shape);
    EXPECT_NEAR(glm::distance(projection.VerticesVS()[0], Engine::Vector3(-1, -1, 1)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(projection.VerticesVS()[7], Engine::Vector3(11, 11, 11)), 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(projection.ProjectionMatrix()[2][2], 0.1f);
    EXPECT_FLOAT_EQ(projection.ProjectionMatrix()[3][2], -0.1f);
    // A point on the axis halfway maps to the middle of the texture.
    const Engine::Vector4 middle = projection.ProjectionMatrix() * Engine::Vector4(0, 0, 6, 1);
    EXPECT_NEAR(middle.x / middle.w, 0.5f, 1e-6f);
    EXPECT_NEAR(middle.y / middle.w, 0.5f, 1e-6f);

    shape->orthographic = true;
    shape->orthographicSize = 2.0f;
    shape->aspectRatio = 1.5f;
    projection.SetProjector(shape);
    EXPECT_EQ(projection.VerticesVS()[0], Engine::Vector3(-3, -2, 1));
    EXPECT_EQ(projection.VerticesVS()[7], Engine::Vector3(3, 2, 11));

    object->SetLayer(9);
    ShadowProject shadow;
    shadow.SetProjector(shape, (1 << 9) | (1 << 3), {}, RtDimensionSize::Full);
    EXPECT_EQ(shadow.CastShadowLayerMask(), 1 << 3);
}

}  // namespace
}  // namespace SrpEngine::Testing
