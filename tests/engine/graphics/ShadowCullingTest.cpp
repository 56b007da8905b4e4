/*
 * Runs culling for a small camera and one directional light, then checks what comes out of it: the
 * cascade matrices and spheres, the renderers kept for a camera, and the draws made for shadows
 * and for the camera's own pass. The fixture owns the context, and its results feed both the
 * matrix computation and the later draws. A split must therefore be computed from the same results
 * before shadows are drawn with it.
 */
#include "GraphicsTest.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/DrawSubmitter.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/RenderContext.h"
#include "engine/scene/Transform.h"

namespace Engine {
namespace {

class ShadowCullingTest : public Testing::GraphicsTest {
protected:
    ShadowCullingTest() {
        camera = GameObject::Create("camera")->AddComponent<Camera>();
        camera->SetTargetTexture(Create<RenderTexture>(16, 16, 24));
        sun = GameObject::Create("sun")->AddComponent<Light>();
        sun->type = LightType::Directional;
        sun->GetTransform().SetForward(Normalized(Vector3(0.3f, -1, 0.2f)));
    }

    // Reads the camera and light as they stand at the call, so a test places its objects first.
    // The result is a reference handed out by the fixture's context, not a copy.
    CullingResults& Cull() {
        ScriptableCullingParameters parameters;
        EXPECT_TRUE(CullingSystem::TryGetCullingParameters(*camera, parameters));
        // With the first split ratio of 0.25 used below, the boundary lies at 0.25 * 40 = 10
        // units. Changing this distance moves the slices that the probe points at 5 and 30 rely
        // on.
        parameters.shadowDistance = 40.0f;
        return context.Cull(parameters);
    }

    Ref<Camera> camera;
    Ref<Light> sun;
    ScriptableRenderContext context;
};

TEST_F(ShadowCullingTest, CascadeSpheresHoldTheirSliceOfTheView) {
    CullingResults& results = Cull();
    // The light index 0 passed below refers to this list, so the test stops here if the sun is not
    // in it.
    ASSERT_EQ(results.VisibleLights().size(), 1u);
    Matrix4x4 view;
    Matrix4x4 projection;
    ShadowSplitData near;
    ShadowSplitData far;
    ASSERT_TRUE(results.ComputeDirectionalShadowMatricesAndCullingPrimitives(0, 0, 2, {0.25f, 0, 0}, 512, 0, view,
                                                                             projection, near));
    ASSERT_TRUE(results.ComputeDirectionalShadowMatricesAndCullingPrimitives(0, 1, 2, {0.25f, 0, 0}, 512, 0, view,
                                                                             projection, far));
    // The first slice runs to 10 units ahead, the second from there to 40.
    const auto inside = [](const ShadowSplitData& split, const Vector3& point) {
        // The sphere is packed into four numbers: x, y and z are its centre and w its radius.
        return glm::length(point - Vector3(split.cullingSphere)) <= split.cullingSphere.w;
    };
    EXPECT_TRUE(inside(near, {0, 0, 5}));
    // The near sphere has to stay tight: one that reached 30 units ahead would spend its texels on
    // the far slice.
    EXPECT_FALSE(inside(near, {0, 0, 30}));
    EXPECT_TRUE(inside(far, {0, 0, 30}));
    EXPECT_LT(near.cullingSphere.w, far.cullingSphere.w);

    // A point in the sphere lands inside the light's clip space.
    const Vector3 clip = ProjectPoint(projection * view, {0, 0, 5});
    EXPECT_LE(std::abs(clip.x), 1.0f);
    EXPECT_LE(std::abs(clip.y), 1.0f);
    // With two cascades the valid indices are 0 and 1, so index 2 is refused.
    EXPECT_FALSE(
        results.ComputeDirectionalShadowMatricesAndCullingPrimitives(0, 2, 2, {}, 512, 0, view, projection, near));
}

TEST_F(ShadowCullingTest, CascadesMoveInWholeTexelsAsTheCameraMoves) {
    // Gives the light view's translation measured in shadow map texels for a camera at the given
    // x. The light keeps its direction, so whole numbers here mean that the texel grid stays put
    // in the world and shadow edges do not shimmer.
    const auto lightSpaceOffset = [&](float x) {
        camera->GetTransform().SetPosition({x, 0, 0});
        Matrix4x4 view;
        Matrix4x4 projection;
        ShadowSplitData split;
        Cull().ComputeDirectionalShadowMatricesAndCullingPrimitives(0, 0, 1, {}, 256, 0, view, projection, split);
        // One texel covers the sphere's diameter divided by the resolution. A radius of 32, for
        // example, gives 64 / 256 = 0.25 units, and a translation of 3.5 units would be 14 texels.
        return Vector2(view[3]) / (2.0f * split.cullingSphere.w / 256.0f);
    };
    // The small steps are chosen to fall between texels, where an unsnapped view would show
    // fractions.
    for (const float x : {0.0f, 0.013f, 0.37f, 5.5f}) {
        const Vector2 texels = lightSpaceOffset(x);
        EXPECT_NEAR(texels.x, std::round(texels.x), 1e-2f) << x;
        EXPECT_NEAR(texels.y, std::round(texels.y), 1e-2f) << x;
    }
}

TEST_F(ShadowCullingTest, ARendererKeptForOneCameraIsCulledForThatCameraAlone) {
    auto mesh = Create<Mesh>();
    mesh->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, -1, 0}});
    mesh->SetTriangles({0, 1, 2}, 0);
    const auto object = GameObject::Create("kept");
    object->GetTransform().SetPosition({0, 0, 5});
    object->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    const auto renderer = object->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(Create<Material>(Shader::Find("Corvane/Lit")));
    const auto other = GameObject::Create("other")->AddComponent<Camera>();
    other->SetTargetTexture(Create<RenderTexture>(16, 16, 24));
    // Takes fresh parameters and culls again on each call, so a change made to the renderer in
    // between shows in the count.
    const auto seenBy = [&](const Ref<Camera>& by) {
        context.SetupCameraProperties(*by);
        ScriptableCullingParameters parameters;
        EXPECT_TRUE(CullingSystem::TryGetCullingParameters(*by, parameters));
        return context.Cull(parameters).VisibleRenderers().size();
    };
    EXPECT_EQ(seenBy(camera), 1u);
    EXPECT_EQ(seenBy(other), 1u);

    renderer->SetOnlyCamera(camera);
    EXPECT_EQ(seenBy(camera), 1u);
    EXPECT_EQ(seenBy(other), 0u);
    // Its camera gone, no other takes it up.
    DestroyImmediate(camera->GetGameObject());
    // The renderer still exists, and a destroyed camera must not be taken for no camera at all. If
    // it were, the count would already be 1 here, as it is after the explicit nullptr below.
    EXPECT_EQ(seenBy(other), 0u);
    renderer->SetOnlyCamera(nullptr);
    EXPECT_EQ(seenBy(other), 1u);
}

TEST_F(ShadowCullingTest, ShadowCasterDrawsTakeOnlyCastersInTheSplit) {
    auto mesh = Create<Mesh>();
    mesh->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, -1, 0}});
    mesh->SetTriangles({0, 1, 2}, 0);
    const auto material = Create<Material>(Shader::Find("Corvane/Lit"));
    // All casters share one mesh and material, so they differ in position and shadow mode alone.
    const auto add = [&](const Vector3& position, ShadowCastingMode mode) {
        const auto object = GameObject::Create("caster");
        object->GetTransform().SetPosition(position);
        object->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
        const auto renderer = object->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(material);
        renderer->SetShadowCasting(mode);
    };
    add({0, 0, 5}, ShadowCastingMode::On);
    add({0, 0, 6}, ShadowCastingMode::ShadowsOnly);
    add({0, 0, 7}, ShadowCastingMode::Off);
    add({500, 0, 5}, ShadowCastingMode::On);  // Far outside the cascade.

    CullingResults& results = Cull();
    Matrix4x4 view;
    Matrix4x4 projection;
    ShadowSplitData split;
    ASSERT_TRUE(
        results.ComputeDirectionalShadowMatricesAndCullingPrimitives(0, 0, 1, {}, 256, 0, view, projection, split));
    const auto shadowMap = Create<RenderTexture>(RenderTextureDescriptor{
        .width = 64, .height = 64, .colorFormat = RenderTextureFormat::Shadowmap, .depthBufferBits = 16});
    Graphics::SetRenderTarget(shadowMap);
    Graphics::ClearRenderTarget(true, false, kBlack);
    Graphics::SetViewProjection(view, projection);
    // The counter may already hold earlier draws, so the test compares the difference across
    // DrawShadows.
    const int before = Service<DrawSubmitter>().Statistics().drawCalls;
    context.DrawShadows(results, 0, split);
    // The casters at 5 and 6 count. The one at 7 casts no shadow, and the one at x = 500 is
    // outside the split's volume.
    EXPECT_EQ(Service<DrawSubmitter>().Statistics().drawCalls - before, 2);

    // The camera's own pass draws the two in view that are not shadows-only.
    DrawingSettings drawing;
    drawing.SetShaderPassName(0, "Forward");
    // These are the objects at 5 and 7: turning shadow casting off does not hide an object from
    // the camera, while ShadowsOnly does.
    EXPECT_EQ(context.PrepareDraws(results, drawing, FilteringSettings{}), 2u);
}

}  // namespace
}  // namespace Engine
