/*
 * Draws small scenes through the engine and checks single pixels, draw counts and lookups. The
 * main fixture has one camera at z = -5 looking along +Z into a 16x16 texture; most of its tests
 * place quads in front, step a frame and read back a middle pixel. One test runs a recorded
 * command buffer by hand instead, and another hooks the start of a camera's rendering. The second
 * fixture renders nothing: it asks projectors and reflection probes directly about their geometry
 * and ranking.
 */
#include "GraphicsTest.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/CommandBuffer.h"
#include "engine/graphics/Cubemap.h"
#include "engine/graphics/DrawSubmitter.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Projector.h"
#include "engine/graphics/RenderPipeline.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/graphics/TemporaryTextures.h"
#include "engine/scene/Transform.h"

namespace Engine {
namespace {

using Testing::NearColor;

/// A quad of 2x2 units facing -Z (towards a camera behind it), at the given place.
Ref<Mesh> Quad() {
    auto mesh = Create<Mesh>();
    mesh->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, -1, 0}, {1, 1, 0}});
    mesh->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
    mesh->SetUVs(0, {{0, 0}, {0, 1}, {1, 0}, {1, 1}});
    // Both triangles run clockwise as seen from -Z: lower left, upper left, lower right, then
    // lower right, upper left, upper right. Reversing the order would turn the quad's back to the
    // camera.
    mesh->SetTriangles({0, 1, 2, 2, 1, 3}, 0);
    return mesh;
}

class SceneRenderTest : public Testing::GraphicsTest {
protected:
    SceneRenderTest() {
        target = Create<RenderTexture>(16, 16, 24);
        camera = GameObject::Create("camera")->AddComponent<Camera>();
        camera->SetTargetTexture(target);
        // With a plain black clear, a black middle pixel means that no quad was drawn there.
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = kBlack;
        camera->GetTransform().SetPosition({0, 0, -5});
    }

    // The renderer takes its mesh from the MeshFilter on the same object, so both components are
    // added here. Some tests drop the returned handle and still expect the quad on screen, so the
    // scene has to keep the object alive.
    Ref<MeshRenderer> AddQuad(const std::string& name, const Vector3& position, const Ref<Material>& material) {
        const auto object = GameObject::Create(name);
        object->GetTransform().SetPosition(position);
        object->AddComponent<MeshFilter>()->SetSharedMesh(quad);
        auto renderer = object->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(material);
        return renderer;
    }

    static Ref<Material> Unlit(const Color& color) {
        auto material = Create<Material>(Shader::Find("Corvane/Unlit"));
        material->SetColor("_Color", color);
        return material;
    }

    // Steps exactly one frame, so the draw statistics read afterwards belong to this picture. The
    // target is bound again because ReadBack() takes no texture and reads whatever is active.
    Color Center() {
        runtime.StepFrame();
        Graphics::SetRenderTarget(target);
        return ReadBack()->GetPixel(8, 8);
    }

    Ref<RenderTexture> target;
    Ref<Camera> camera;
    // Built by its initialiser before the constructor's body runs, and shared by every quad a test
    // adds.
    Ref<Mesh> quad = Quad();
};

TEST_F(SceneRenderTest, TheFallbackPathDrawsEnabledCamerasEveryFrame) {
    const auto renderer = AddQuad("quad", {0, 0, 0}, Unlit({0, 1, 0, 1}));
    EXPECT_THAT(Center(), NearColor(Color{0, 1, 0, 1}));
    EXPECT_EQ(Service<DrawSubmitter>().Statistics().drawCalls, 1);
    // One quad is two triangles in a single draw.
    EXPECT_EQ(Service<DrawSubmitter>().Statistics().triangles, 2);
    EXPECT_TRUE(renderer->IsVisible());

    camera->backgroundColor = {0, 0, 1, 1};
    renderer->GetGameObject().GetTransform().SetPosition({0, 0, -10});  // Behind the camera.
    EXPECT_THAT(Center(), NearColor(Color{0, 0, 1, 1}));
    // A quad behind the camera must be culled before submission, not merely clipped away, so the
    // count falls to zero.
    EXPECT_EQ(Service<DrawSubmitter>().Statistics().drawCalls, 0);
}

TEST_F(SceneRenderTest, MasksAndTheForcedOffFlagFilterRenderers) {
    const auto renderer = AddQuad("quad", {0, 0, 0}, Unlit({1, 0, 0, 1}));
    renderer->GetGameObject().SetLayer(5);
    // Clears only bit 5, so the camera sees every layer except the quad's.
    camera->cullingMask = ~(1 << 5);
    EXPECT_THAT(Center(), NearColor(kBlack));

    // All bits set: the mask lets the quad through again, and only the forced-off flag can hide it
    // now.
    camera->cullingMask = -1;
    renderer->SetForceRenderingOff(true);
    EXPECT_THAT(Center(), NearColor(kBlack));

    renderer->SetForceRenderingOff(false);
    EXPECT_THAT(Center(), NearColor(Color{1, 0, 0, 1}));
}

TEST_F(SceneRenderTest, TransparentDrawsFollowOpaqueOnesBackToFront) {
    // Builds a material that blends by its alpha and leaves depth alone, so the order of drawing
    // alone decides the mix.
    const auto blend = [](const Color& color) {
        auto material = Unlit(color);
        material->SetRenderQueue(3000);
        material->SetFloat("_SrcBlend", 5);   // Source alpha.
        material->SetFloat("_DstBlend", 10);  // One minus source alpha.
        material->SetFloat("_ZWrite", 0);
        return material;
    };
    // Added in neither drawing order nor reverse, so creation order cannot produce the expected
    // colour by chance.
    AddQuad("near", {0, 0, -1}, blend({1, 0, 0, 0.5f}));
    AddQuad("far", {0, 0, 1}, blend({0, 0, 1, 0.5f}));
    AddQuad("opaque", {0, 0, 2}, Unlit({0, 1, 0, 1}));
    // Green, then blue over it, then red over that.
    EXPECT_THAT(Center(), NearColor(Color{0.5f, 0.25f, 0.25f, 0.625f}));
}

TEST_F(SceneRenderTest, TransparentSortingOrdersRankAboveTheQueue) {
    const auto blend = [](const Color& color, int queue) {
        auto material = Unlit(color);
        material->SetRenderQueue(queue);
        material->SetFloat("_SrcBlend", 5);
        material->SetFloat("_DstBlend", 10);
        material->SetFloat("_ZWrite", 0);
        return material;
    };
    // The later queue and the nearer place both say red last; the higher order says blue last, and wins.
    const auto red = AddQuad("red", {0, 0, -1}, blend({1, 0, 0, 0.5f}, 3100));
    const auto blue = AddQuad("blue", {0, 0, 1}, blend({0, 0, 1, 0.5f}, 3000));
    red->SetSortingOrder(4);
    blue->SetSortingOrder(5);
    // Red over black leaves (0.5, 0, 0, 0.75); blue then halves the red to 0.25 and adds 0.5 of
    // its own. The colour drawn last is the one left at 0.5.
    EXPECT_THAT(Center(), NearColor(Color{0.25f, 0.0f, 0.5f, 0.625f}));
    // Equal orders fall back on the queue.
    blue->SetSortingOrder(4);
    EXPECT_THAT(Center(), NearColor(Color{0.5f, 0.0f, 0.25f, 0.625f}));
}

TEST_F(SceneRenderTest, TheLitShaderIsBrightestFacingTheLight) {
    auto material = Create<Material>(Shader::Find("Corvane/Lit"));
    material->SetFloat("_Smoothness", 0.0f);
    AddQuad("quad", {0, 0, 0}, material);
    // Ambient light and reflections are switched off so that the sun is the only source; otherwise
    // the face turned away from it could not be expected to be black.
    Service<RenderSettings>().ambientProbe = SphericalHarmonicsL2::Constant(kBlack);
    Service<RenderSettings>().reflectionIntensity = 0.0f;
    const auto light = GameObject::Create("sun")->AddComponent<Light>();
    light->type = LightType::Directional;
    light->intensity = 1.0f;

    // Shining along +Z onto the face that looks at -Z.
    light->GetTransform().SetForward({0, 0, 1});
    const Color facing = Center();
    light->GetTransform().SetForward(Normalized(Vector3(1, 0, 1)));
    const Color slanted = Center();
    light->GetTransform().SetForward({0, 0, -1});
    const Color behind = Center();

    // Lambert: a white dielectric lit head-on reflects about 0.96 of the light; at 45 degrees cos(45) of that.
    EXPECT_NEAR(facing.r, 0.96f, 0.06f);
    // Dividing by the head-on value cancels the material's own reflectance and leaves the cosine:
    // (1, 0, 1) normalised has a z of 0.707.
    EXPECT_NEAR(slanted.r / facing.r, 0.707f, 0.06f);
    EXPECT_NEAR(behind.r, 0.0f, 0.01f);
}

TEST_F(SceneRenderTest, CommandBuffersCaptureValuesWhenRecorded) {
    const auto material = Unlit({1, 0, 0, 1});
    const auto buffer = CommandBufferPool::Get("Test Draw");
    buffer->SetRenderTarget({target});
    buffer->ClearRenderTarget(true, true, kBlack);
    // With identity matrices the mesh's coordinates are clip space already, so the scene's camera
    // plays no part.
    buffer->SetViewProjectionMatrices(Matrix4x4(1.0f), Matrix4x4(1.0f));
    // Scaled by half, the quad spans -0.5 to 0.5, which is pixels 4 to 11 of 16. Pixel (8, 8) is
    // therefore inside and the corner (0, 0) shows the clear.
    buffer->DrawMesh(quad, glm::scale(Matrix4x4(1.0f), Vector3(0.5f)), material);
    material->SetColor("_Color", {0, 1, 0, 1});  // Too late for the recorded draw.

    ScriptableRenderContext context;
    context.ExecuteCommandBuffer(*buffer);
    EXPECT_THAT(ReadBack()->GetPixel(8, 8), NearColor(Color{1, 0, 0, 1}));
    EXPECT_THAT(ReadBack()->GetPixel(0, 0), NearColor(kBlack));
    CommandBufferPool::Release(buffer);
    // The pool must hand the released buffer out again, even under another name.
    EXPECT_EQ(CommandBufferPool::Get("Again"), buffer);
}

TEST_F(SceneRenderTest, NamedTemporariesAreGlobalTexturesUntilTheCameraEnds) {
    const int id = PropertyId("_TestTemporary");
    Ref<Texture> seen;
    Subscription begin = Service<RenderPipelines>().BeginCamera.Add([&](ScriptableRenderContext& context, Camera&) {
        const auto buffer = CommandBufferPool::Get("Temporary");
        buffer->GetTemporaryRT(id, 4, 4);
        // Names the target by its property id, with no texture reference, so it resolves to the
        // temporary requested just before.
        buffer->SetRenderTarget(RenderTargetIdentifier{{}, id, false});
        buffer->ClearRenderTarget(false, true, {1, 1, 0, 1});
        context.ExecuteCommandBuffer(*buffer);
        CommandBufferPool::Release(buffer);
        seen = Shader::GetGlobalTexture("_TestTemporary");
        // Executing the buffer leaves the temporary bound, so this reads its pixels and not the
        // camera's.
        EXPECT_THAT(ReadBack()->GetPixel(1, 1), NearColor(Color{1, 1, 0, 1}));
    });
    runtime.StepFrame();
    // Proves that the callback ran and found the global; without it the two checks below would
    // also hold if nothing had been allocated.
    ASSERT_TRUE(seen);
    EXPECT_EQ(Service<CameraTemporaries>().Get(id), Ref<RenderTexture>());
    EXPECT_EQ(Service<TemporaryTextures>().InUseCount(), 0u);
}

}  // namespace
}  // namespace Engine

namespace Engine {
namespace {

class ProjectorTest : public Testing::GraphicsTest {};

TEST_F(ProjectorTest, AProjectorMapsItsFrustumOntoTextureSpace) {
    const auto projector = GameObject::Create("blob")->AddComponent<Projector>();
    projector->orthographic = true;
    projector->orthographicSize = 2;
    projector->GetTransform().SetPosition({0, 5, 0});
    projector->GetTransform().SetForward({0, -1, 0});  // Looking down.
    ASSERT_EQ(Projector::EnabledProjectors().size(), 1u);

    // The ground under the centre is the texture's centre; two units along +X is its edge.
    const Vector3 center = ProjectPoint(projector->WorldToTexture(), {0, 0, 0});
    const Vector3 edge = ProjectPoint(projector->WorldToTexture(), {2, 0, 0});
    EXPECT_NEAR(center.x, 0.5f, 1e-4f);
    EXPECT_NEAR(center.y, 0.5f, 1e-4f);
    // Half of the texture's width lies between centre and edge. Summing both axes accepts the
    // offset along either one, so the test does not depend on how the projector is rolled about
    // its downward axis.
    EXPECT_NEAR(std::abs(edge.x - 0.5f) + std::abs(edge.y - 0.5f), 0.5f, 1e-4f);
    EXPECT_TRUE(TestPlanes(projector->Planes(), Bounds{{0, 0, 0}, {0.1f, 0.1f, 0.1f}}));
    // The projector sits at y = 5 looking down, so a box at y = 10 is behind it.
    EXPECT_FALSE(TestPlanes(projector->Planes(), Bounds{{0, 10, 0}, {0.1f, 0.1f, 0.1f}}));
}

TEST_F(ProjectorTest, TheMostImportantSmallestProbeHoldingAPointWins) {
    const auto texture = Create<Cubemap>(1, TextureFormat::RGBA32, false);
    // Probes stay at the origin, so a size of 4 reaches from -2 to 2 on each axis.
    const auto add = [&](const Vector3& size, int importance) {
        const auto probe = GameObject::Create("probe")->AddComponent<ReflectionProbe>();
        probe->size = size;
        probe->importance = importance;
        probe->bakedTexture = texture;
        return probe;
    };
    const auto big = add({100, 100, 100}, 1);
    const auto small = add({4, 4, 4}, 1);
    // Both boxes hold the point and their importance is equal, so the smaller one wins; (10, 0, 0)
    // lies outside it and falls to the big one.
    EXPECT_EQ(ReflectionProbe::Choose({1, 1, 1}), small.Get());
    EXPECT_EQ(ReflectionProbe::Choose({10, 0, 0}), big.Get());
    const auto important = add({50, 50, 50}, 2);
    // Importance is compared before size: this box is larger than the small one and still wins.
    EXPECT_EQ(ReflectionProbe::Choose({1, 1, 1}), important.Get());
    EXPECT_EQ(ReflectionProbe::Choose({500, 0, 0}), nullptr);
}

}  // namespace
}  // namespace Engine
