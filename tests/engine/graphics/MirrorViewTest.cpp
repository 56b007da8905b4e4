/*
 * Checks three camera controls: a culling matrix set in place of the camera's own, a projection
 * whose near plane is moved onto a given plane, and inverted face culling set from a command
 * buffer. The first and last are judged by the centre pixel, red when the quad is drawn and black
 * when it is not. The middle one draws nothing and works on matrices alone.
 */
#include "GraphicsTest.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/CommandBuffer.h"
#include "engine/graphics/Culling.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/RenderContext.h"
#include "engine/graphics/RenderPipeline.h"
#include "engine/graphics/gl/GlDevice.h"
#include "engine/scene/Transform.h"

namespace Engine {
namespace {

using Testing::NearColor;

/// A camera 5 units behind a red quad that faces it, drawn by the fallback path into 16 x 16 pixels.
class MirrorViewTest : public Testing::GraphicsTest {
protected:
    MirrorViewTest() {
        target = Create<RenderTexture>(16, 16, 24);
        camera = GameObject::Create("camera")->AddComponent<Camera>();
        camera->SetTargetTexture(target);
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = kBlack;
        camera->GetTransform().SetPosition({0, 0, -5});
        auto mesh = Create<Mesh>();
        mesh->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, -1, 0}, {1, 1, 0}});
        mesh->SetUVs(0, {{0, 0}, {0, 1}, {1, 0}, {1, 1}});
        mesh->SetTriangles({0, 1, 2, 2, 1, 3}, 0);
        const auto quad = GameObject::Create("quad");
        quad->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
        auto material = Create<Material>(Shader::Find("Corvane/Unlit"));
        material->SetColor("_Color", {1, 0, 0, 1});
        // The inverted culling test needs a material that culls by facing; one that drew both
        // sides would stay red either way.
        material->SetFloat("_Cull", 2.0f);
        quad->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    }

    // Steps a whole frame, so a setting changed before the call shows in its result. The target is
    // bound again afterwards because ReadBack copies whichever target is active.
    Color Center() {
        runtime.StepFrame();
        Graphics::SetRenderTarget(target);
        return ReadBack()->GetPixel(8, 8);
    }

    Ref<RenderTexture> target;
    Ref<Camera> camera;
};

TEST_F(MirrorViewTest, CullingTakesTheCullingMatrixUntilItIsReset) {
    EXPECT_THAT(Center(), NearColor(Color{1, 0, 0, 1}));
    // The view of a camera beside this one turned away from the quad: culling finds nothing to draw.
    const auto other = GameObject::Create("other")->AddComponent<Camera>();
    // Disabled so that it does not draw over the target both cameras share; only its matrices are
    // used.
    other->SetEnabled(false);
    other->SetTargetTexture(target);
    other->GetTransform().SetPosition({0, 0, -5});
    other->GetTransform().SetEulerAngles({0, 180, 0});
    // The view applies first, then the projection, which takes world space to clip space.
    const Matrix4x4 away = other->ProjectionMatrix() * other->WorldToCameraMatrix();
    camera->SetCullingMatrix(away);
    ScriptableCullingParameters parameters;
    ASSERT_TRUE(CullingSystem::TryGetCullingParameters(*camera, parameters));
    EXPECT_EQ(parameters.cullingMatrix, away);
    // The camera itself still faces the quad, so black here comes from culling and not from the
    // view.
    EXPECT_THAT(Center(), NearColor(kBlack));
    camera->ResetCullingMatrix();
    EXPECT_EQ(camera->CullingMatrix(), camera->ProjectionMatrix() * camera->WorldToCameraMatrix());
    EXPECT_THAT(Center(), NearColor(Color{1, 0, 0, 1}));
}

TEST_F(MirrorViewTest, TheObliqueProjectionClipsAtThePlaneAndKeepsTheRest) {
    camera->nearClipPlane = 0.3f;
    camera->farClipPlane = 100.0f;
    const Matrix4x4 projection = camera->ProjectionMatrix();
    // Camera space looks down -z; keep what lies beyond z = -4, tilted: the plane through (0, 0, -4) with the normal
    // (0.3, 0, -1).
    const Vector3 normal = glm::normalize(Vector3(0.3f, 0.0f, -1.0f));
    const Vector3 point(0.0f, 0.0f, -4.0f);
    // The offset makes dot(normal, p) + w zero on the plane: about -3.83 here, so z = -7 on the
    // axis gives about +2.87, the kept side.
    const Vector4 plane(normal, -glm::dot(normal, point));
    const Matrix4x4 oblique = camera->CalculateObliqueMatrix(plane);
    // Depth after the perspective divide, where -1 is the near plane and 1 the far plane.
    const auto ndcZ = [&](const Vector3& at) {
        const Vector4 clip = oblique * Vector4(at, 1.0f);
        return clip.z / clip.w;
    };
    // Perpendicular to the normal and so within the plane. The y axis lies in it too, as the
    // normal has no y part, so each point below stays on the plane.
    const Vector3 along = glm::normalize(glm::cross(normal, Vector3(0, 1, 0)));
    for (const float step : {-1.0f, 0.0f, 2.0f}) {
        EXPECT_NEAR(ndcZ(point + along * step + Vector3(0, step, 0)), -1.0f, 1e-4f) << step;
    }
    EXPECT_LT(ndcZ(point - normal * 0.5f), -1.0f);               // before the plane: clipped
    EXPECT_GT(ndcZ(point + normal * 10.0f), -1.0f);              // beyond it: kept
    EXPECT_LE(ndcZ(Vector3(0.0f, 0.0f, -99.0f)), 1.0f + 1e-4f);  // the far plane still holds the view
    // x, y and w are the camera's own.
    const Vector4 at(0.5f, -0.25f, -7.0f, 1.0f);
    // Only the depth row may differ; an equal x, y and w keep every point at the same place on
    // screen.
    EXPECT_EQ(Vector2(oblique * at), Vector2(projection * at));
    EXPECT_EQ((oblique * at).w, (projection * at).w);
}

TEST_F(MirrorViewTest, InvertedCullingHidesFrontFacesUntilTheCameraEnds) {
    // The handler captures this by reference, so changing it later affects the next frame without
    // subscribing again.
    bool invert = true;
    const Subscription begin =
        Service<RenderPipelines>().BeginCamera.Add([&](ScriptableRenderContext& context, Camera&) {
            CommandBuffer buffer("Mirror");
            buffer.SetInvertCulling(invert);
            buffer.Execute(context);
        });
    EXPECT_THAT(Center(), NearColor(kBlack));
    // The handler set the flag and nothing here cleared it, so the frame itself must have put it
    // back.
    EXPECT_FALSE(Service<Gl::Device>().InvertCulling());
    invert = false;
    EXPECT_THAT(Center(), NearColor(Color{1, 0, 0, 1}));
}

}  // namespace
}  // namespace Engine
