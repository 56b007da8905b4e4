/*
 * Runs an animator under complete culling together with a real camera and a rendered quad, to
 * check that what the camera draws decides whether time passes for the animation. The fixture
 * builds the scene once for each test; the test then turns the camera away, turns it back and
 * disables it, comparing the played time before and after a few frames.
 */
#include "engine/animation/AnimationModule.h"
#include "engine/animation/Animator.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicsTest.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Shader.h"
#include "engine/scene/Transform.h"

namespace Engine {
namespace {

/// A figure whose animator, culled completely, bobs a quad in front of a camera that draws each frame.
class AnimatorCullingTest : public Testing::GraphicsTest {
protected:
    AnimatorCullingTest() {
        RegisterAnimationTypes(types);
        camera = GameObject::Create("camera")->AddComponent<Camera>();
        camera->SetTargetTexture(Create<RenderTexture>(16, 16, 24));
        camera->GetTransform().SetPosition({0, 0, -5});

        const auto bob = Create<AnimationClip>();
        // One frame a second and two frames make a pass of one second.
        bob->frameRate = 1.0f;
        bob->loop = true;
        bob->bones.push_back({"Body", {{0, 0, 0}, {0, 0.5f, 0}}});
        const auto controller = Create<AnimatorController>();
        AnimatorControllerLayer& layer = controller->layers.emplace_back();
        layer.name = "Base";
        layer.states.push_back({"Bob", "", bob});

        const auto figure = GameObject::Create("figure");
        const auto body = GameObject::Create("Body", figure->GetTransform());
        auto mesh = Create<Mesh>();
        // The quad spans -1 to 1 around the origin, and the bob lifts it by at most 0.5, so it
        // stays in front of the camera throughout.
        mesh->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, -1, 0}, {1, 1, 0}});
        mesh->SetTriangles({0, 1, 2, 2, 1, 3}, 0);
        body->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
        body->AddComponent<MeshRenderer>()->SetSharedMaterial(Create<Material>(Shader::Find("Corvane/Unlit")));
        animator = figure->AddComponent<Animator>([&](Animator& a) {
            a.SetRuntimeController(controller);
            a.cullingMode = AnimatorCullingMode::CullCompletely;
        });
    }

    // For a looping clip this value goes on growing past 1, so a later reading is larger whenever
    // time has passed.
    float Played() const { return animator->GetCurrentAnimatorStateInfo(0).normalizedTime; }

    Ref<Camera> camera;
    Ref<Animator> animator;
};

TEST_F(AnimatorCullingTest, CulledCompletelyItPlaysWhileACameraDrawsItAndStopsWhenNoneDoes) {
    runtime.StepFrames(5);
    const float seen = Played();
    EXPECT_GT(seen, 0.05f);

    // Turned away, the camera draws nothing of it from the next frame on.
    camera->GetTransform().SetEulerAngles({0, 180, 0});
    // Drawing reaches the animator a frame late, so two frames go by before the reference time is
    // taken; the five after it must then add nothing.
    runtime.StepFrames(2);
    const float unseen = Played();
    runtime.StepFrames(5);
    EXPECT_FLOAT_EQ(Played(), unseen);

    camera->GetTransform().SetEulerAngles({0, 0, 0});
    // Again the camera has to draw the quad first, and only a later frame plays on.
    runtime.StepFrames(3);
    EXPECT_GT(Played(), unseen);

    // Without a camera at all, nothing is drawn.
    camera->SetEnabled(false);
    runtime.StepFrames(2);
    const float alone = Played();
    runtime.StepFrames(5);
    EXPECT_FLOAT_EQ(Played(), alone);
}

}  // namespace
}  // namespace Engine
